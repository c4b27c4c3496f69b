// The journal listing dialog; see frmStampaPrimaNota.h.
#include "listings/frmStampaPrimaNota.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "core/modComuniRavo.h"
#include "fields/BarraRecord.h"
#include "fields/ControlloCampo.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPianoConti.h"
#include "journal/clsPrimaNota.h"
#include "journal/clsStampaPrimaNota.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsCodiciIva.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsParametriAzienda.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;

namespace {

const QString kDataVuota = QStringLiteral("__/__/____");
// Lowest page length that stampaTesto accepts: 12 passes, 11 is refused. The message shown to the
// user is built from the same constant, so test and text stay in step. The report path does not
// look at it.
constexpr int kRighePaginaMinime = 12;

} // namespace

// Builds the dialog in an order that matters: the services get their connection, the fields are
// created, their rules are attached, Completa applies the common layout, and only then are the
// starting values written. The handlers capture this object and call its services, so they must
// not run after it is gone.
frmStampaPrimaNota::frmStampaPrimaNota(QWidget* parent)
    : FinestraStampa(QStringLiteral("frmStampaPrimaNota"), QStringLiteral("Stampa prima nota"), true, parent),
      m_stampa(std::make_unique<clsStampaPrimaNota>()), m_causali(std::make_unique<clsCausaliContabili>()),
      m_primaNota(std::make_unique<clsPrimaNota>()), m_azienda(std::make_unique<clsAnagraficaAzienda>()),
      m_parametri(std::make_unique<clsParametriAzienda>()), m_cliFor(std::make_unique<clsClientiFornitori>()),
      m_piano(std::make_unique<clsPianoConti>()), m_valute(std::make_unique<clsValute>()),
      m_codiciIva(std::make_unique<clsCodiciIva>()) {
    // One connection, fetched once, is handed to all nine services. It has to be in place before
    // the end of this constructor, where Imposta_Ultima_Registrazione already queries m_primaNota;
    // a service added later needs its own assignment here.
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    m_stampa->cn = cn;
    m_causali->cn = cn;
    m_primaNota->cn = cn;
    m_azienda->cn = cn;
    m_parametri->cn = cn;
    m_cliFor->cn = cn;
    m_piano->cn = cn;
    m_valute->cn = cn;
    m_codiciIva->cn = cn;

    using namespace Disposizione;
    QWidget* s = superficie();
    GroupBox* Frame1 = Riquadro(QStringLiteral("Frame1"), QStringLiteral("Selezioni"), s, 120, 60, 8535, 4035);
    // Frame1 becomes the Qt parent of the date field, which is therefore deleted with the frame;
    // the raw member pointers own nothing and need no delete.
    auto data = [Frame1](const QString& nome, int left, int top) {
        auto* d = new TextBoxDate(Frame1);
        d->setObjectName(nome);
        Posiziona(d, left, top, 1695, 315);
        return d;
    };
    Etichetta(QStringLiteral("lblDaRegistrazione"), QStringLiteral("Dalla reg."), Frame1, 240, 300);
    txtDaRegistrazione = Testo(QStringLiteral("txtDaRegistrazione"), Frame1, 1800, 300, 855, 5);
    Etichetta(QStringLiteral("lblARegistrazione"), QStringLiteral("Alla reg."), Frame1, 3000, 300);
    txtARegistrazione = Testo(QStringLiteral("txtARegistrazione"), Frame1, 4080, 300, 855, 5);
    Etichetta(QStringLiteral("lblUltimoNumero"), QStringLiteral("Numero ultima registrazione"), Frame1, 5160, 300);
    txtUltimoNumero = Testo(QStringLiteral("txtUltimoNumero"), Frame1, 7560, 300, 855, 0);
    Etichetta(QStringLiteral("lblDaData"), QStringLiteral("Dalla data reg."), Frame1, 240, 690);
    txtDaData = data(QStringLiteral("txtDaData"), 1800, 690);
    Etichetta(QStringLiteral("lblAData"), QStringLiteral("Alla data reg."), Frame1, 3720, 690);
    txtAData = data(QStringLiteral("txtAData"), 5040, 690);
    lblCodCausale = Etichetta(QStringLiteral("lblCodCausale"), QStringLiteral("Causale"), Frame1, 240, 1080);
    txtCausale = Testo(QStringLiteral("txtCausale"), Frame1, 1800, 1080, 495, 3);
    txtDesCausale = Testo(QStringLiteral("txtDesCausale"), Frame1, 2400, 1080, 6015, 0);
    lblSottoconto = Etichetta(QStringLiteral("lblSottoconto"), QStringLiteral("Sottoconto"), Frame1, 240, 1470);
    txtSottoconto = Testo(QStringLiteral("txtSottoconto"), Frame1, 1800, 1470, 1095, 50);
    txtDesSottoconto = Testo(QStringLiteral("txtDesSottoconto"), Frame1, 3000, 1470, 5415, 0);
    lblCliFor = Etichetta(QStringLiteral("lblCliFor"), QStringLiteral("Cliente"), Frame1, 240, 1860);
    txtCliFor = Testo(QStringLiteral("txtCliFor"), Frame1, 1800, 1860, 855, 50);
    txtRagSociale = Testo(QStringLiteral("txtRagSociale"), Frame1, 2760, 1860, 5655, 0);
    lblValuta = Etichetta(QStringLiteral("lblValuta"), QStringLiteral("Valuta"), Frame1, 240, 2250);
    txtCodValuta = Testo(QStringLiteral("txtCodValuta"), Frame1, 1800, 2250, 495, 50);
    txtDesValuta = Testo(QStringLiteral("txtDesValuta"), Frame1, 2400, 2250, 6015, 0);
    lblCodIva = Etichetta(QStringLiteral("lblCodIva"), QStringLiteral("Codice IVA"), Frame1, 240, 2640);
    txtCodIva = Testo(QStringLiteral("txtCodIva"), Frame1, 1800, 2640, 495, 50);
    txtDesIva = Testo(QStringLiteral("txtDesIva"), Frame1, 2400, 2640, 6015, 0);
    chkSoloErrate = Casella(QStringLiteral("chkSoloErrate"), QStringLiteral("Solo registrazioni errate"), Frame1, 240,
                            3060, 3255);
    Etichetta(QStringLiteral("lblRighePagina"), QStringLiteral("Righe per pagina"), Frame1, 240, 3480);
    txtRighePagina = Testo(QStringLiteral("txtRighePagina"), Frame1, 1800, 3480, 615, 3);
    txtRighePagina->setAlignment(Qt::AlignRight);
    chkStampaFormatoReport = Casella(QStringLiteral("chkStampaFormatoReport"),
                                     QStringLiteral("Stampa in formato 'Report'"), Frame1, 3720, 3480, 3255);
    // Fields that only show values written by code: setText still works on a read-only field, and
    // NoFocus keeps Tab and mouse clicks from landing on them. A new display field belongs in this
    // list and in the matching one at the end of the constructor.
    for (QLineEdit* d : {txtUltimoNumero, txtDesCausale, txtDesSottoconto, txtRagSociale, txtDesValuta, txtDesIva}) {
        d->setReadOnly(true);
        d->setFocusPolicy(Qt::NoFocus);
    }

    // ---- Field rules ----
    ImpostaSoloCifre(txtDaRegistrazione, QStringLiteral("Numero iniziale per le registrazioni contabili da stampare"));
    ImpostaSoloCifre(txtARegistrazione, QStringLiteral("Numero finale per le registrazioni contabili da stampare"));
    // Capturing n by value gives each handler its own field pointer; a reference would dangle once
    // the loop is over. The bool parameter is left unnamed, so this rule reformats the number and
    // cannot refuse it.
    for (QLineEdit* n : {txtDaRegistrazione, txtARegistrazione})
        eventi()->onValidate(n, [n](bool&) { n->setText(mcr::FormattaNumeroRegistrazione(Variant(n->text()))); });
    ImpostaCampoData(txtDaData, QStringLiteral("Data iniziale per le registrazioni contabili da stampare."),
                     RuoloData::Inizio);
    ImpostaCampoData(txtAData, QStringLiteral("Data finale per le registrazioni contabili da stampare"),
                     RuoloData::Fine);

    // Copied into two handlers below, so both treat a causal in the same way. The text is put in
    // upper case before the lookup, so the code searched is the code left in the field. The lookup
    // receives the address of Cancel, through which it can refuse the code.
    const auto verificaCausale = [this](bool& Cancel) {
        txtCausale->setText(txtCausale->text().toUpper());
        ControlloCampo c(txtCausale);
        txtDesCausale->setText(vb::AsText(m_causali->GetDescrizioneCausale(Variant(txtCausale->text()), &Cancel, &c)));
    };
    ImpostaCampoCodice(
        txtCausale, lblCodCausale,
        QStringLiteral("Indicare se si vuole la stampa delle sole registrazioni con la causale specificata (F4 = Lista)"),
        [](const QString& t) { return ListeF4().F4_CausaliContabili(Variant(t), Variant(qint16(1))); },
        verificaCausale);
    // Causal codes may hold letters: no list opens on them when the field is left.
    eventi()->onValidate(txtCausale, [verificaCausale](bool& Cancel) {
        // The check is skipped while RicercaF4InCorso is set, so leaving the field for a running
        // list search does not judge a code that the search may still replace.
        if (!mfc::RicercaF4InCorso) verificaCausale(Cancel);
    });

    ImpostaCampoCodice(
        txtSottoconto, lblSottoconto,
        QStringLiteral(" Introdurre codice o descrizione conto per visualizzazione situazione contabile (F4 = Lista)"),
        [](const QString& t) {
            // The list works on a local Variant, so the field changes only through the returned
            // value. An empty result is handed back before any conversion to text: turned into a
            // string it could no longer be told apart from a chosen value.
            Variant codice(t);
            const Variant v = ListeF4().F4_PianoDeiConti(codice, Variant(qint16(1)));
            return v.isEmpty() ? v : Variant(mcr::RimuoviPunti(vb::AsText(v)));
        },
        [this](bool& Cancel) {
            ControlloCampo c(txtSottoconto);
            txtDesSottoconto->setText(m_piano->GetDescrizioneSottoconto(Variant(txtSottoconto->text()), &Cancel, &c));
        });
    // textChanged fires on typing and on setText alike, so the customer or supplier fields follow
    // the sub-account however it was set. The handlers of txtCliFor rely on this, because they ask
    // indCliFor for the kind when they run.
    connect(txtSottoconto, &QLineEdit::textChanged, this, [this] { aggiornaCliFor(); });

    ImpostaCampoCodice(
        txtCliFor, lblCliFor, QStringLiteral("Indicare codice cliente/fornitore - F4 per lista"),
        [this](const QString& t) {
            // Kind and sub-account are read when the list opens, not when the rule is attached, so
            // the list follows the sub-account typed at that moment.
            return ListeF4().F4_ClientiFornitori(Variant(indCliFor()), Variant(t), Variant(txtSottoconto->text()),
                                                 Variant(qint16(1)));
        },
        [this](bool& Cancel) {
            // The code is brought to its stored form first and the field is read again for the
            // lookup; searching with the raw text could miss an entry that the formatted code
            // finds.
            txtCliFor->setText(mcr::FormattaCodiceAnagrafico(Variant(txtCliFor->text())));
            ControlloCampo c(txtCliFor);
            txtRagSociale->setText(vb::AsText(m_cliFor->GetRagioneSocialeCliFor(
                Variant(indCliFor()), Variant(txtCliFor->text()), Variant(txtSottoconto->text()), &Cancel, &c)));
        });

    ImpostaCampoCodice(
        txtCodValuta, lblValuta, QStringLiteral(" Indicare la valuta per le registrazioni da stampare."),
        [](const QString& t) { return ListeF4().F4_Valute(Variant(t), Variant(qint16(1))); },
        [this](bool&) {
            // An unknown currency only empties its description.
            QString codice = txtCodValuta->text().trimmed();
            // The format pads to two digits: \"1\" becomes \"01\" and \"12\" stays \"12\". The
            // test around it keeps an empty field empty, which leaves the print without a currency
            // choice.
            if (!codice.isEmpty()) codice = vb::Format(Variant(codice), QStringLiteral("00"));
            txtCodValuta->setText(codice);
            Variant descrizione, simbolo, cambio, decimali;
            // The empty test comes first, so no lookup runs without a code. Of the four output
            // values only the description is used here, and only after the lookup has reported
            // success.
            if (!codice.isEmpty() &&
                m_valute->GetParametriValuta(Variant(codice), Variant(QString()), descrizione, simbolo, cambio, decimali))
                txtDesValuta->setText(vb::AsText(descrizione));
            else
                txtDesValuta->clear();
        });

    ImpostaCampoCodice(
        txtCodIva, lblCodIva,
        QStringLiteral(" Indicare il Codice IVA che deve essere presente sulle registrazioni da stampare."),
        [](const QString& t) { return ListeF4().F4_CodiciIva(Variant(t), Variant(qint16(1))); },
        [this](bool& Cancel) {
            if (!txtCodIva->text().trimmed().isEmpty())
                txtCodIva->setText(mcr::FormattaCodiceIva(Variant(txtCodIva->text())));
            ControlloCampo c(txtCodIva);
            txtDesIva->setText(vb::AsText(m_codiciIva->GetDescrizioneIva(Variant(txtCodIva->text()), &Cancel, &c)));
        });
    Suggerimento(chkSoloErrate, QStringLiteral("Selezionare per stampare le sole registrazioni errate"), false);
    ImpostaSoloCifre(txtRighePagina, QStringLiteral("Indicare il numero di righe di pagina del bollato."));

    Completa(8775, 4215, txtDaRegistrazione);
    DimensionaComeFiglio(false, false);
    // The window's own values come after the common layout.
    Imposta_Ultima_Registrazione();
    // Needed once by hand: the sub-account is still empty and has not changed, so textChanged has
    // not yet set the state of the customer or supplier fields.
    aggiornaCliFor();
    CollegaFormatoReport(chkStampaFormatoReport, QStringLiteral("Stampa prima nota - Formato report"),
                         QStringLiteral("0"));
    // The shared page length is only the starting value. What the user types stays in this field
    // and is passed on from there by stampaTesto.
    txtRighePagina->setText(QString::number(mcr::RighePaginaStampa));
    for (QLineEdit* d : {txtUltimoNumero, txtDesCausale, txtDesSottoconto, txtRagSociale, txtDesValuta, txtDesIva})
        mfc::DisabilitaCampo(d);
}

frmStampaPrimaNota::~frmStampaPrimaNota() = default;

void frmStampaPrimaNota::CaricaDatiStampaPrimaNota(const QString& da, const QString& a) {
    // Each bound is tested on its own, so one can be preset without touching the other. With
    // \"42\" and an empty text, the first field becomes \"00042\" and the second keeps its
    // content.
    if (vb::IsNumeric(Variant(da))) txtDaRegistrazione->setText(vb::Format(Variant(da), QStringLiteral("00000")));
    if (vb::IsNumeric(Variant(a))) txtARegistrazione->setText(vb::Format(Variant(a), QStringLiteral("00000")));
}

// The number is read when this runs, and the constructor calls it once. It has to be called again
// to show registrations added while the dialog is open.
void frmStampaPrimaNota::Imposta_Ultima_Registrazione() {
    txtUltimoNumero->setText(vb::AsText(m_primaNota->GetMaxRegistrazionePrimaNota()));
}

// The kind is taken from the first letter of the label's caption, so the caption is working state
// and not just text: \"Cliente\" gives \"C\", \"Fornitore\" gives \"F\", any other initial gives
// an empty string. Rewording the caption would change what the services and the list receive.
QString frmStampaPrimaNota::indCliFor() const {
    const QString c = lblCliFor->text().left(1);
    return c == QLatin1String("C") || c == QLatin1String("F") ? c : QString();
}

// The function called here differs from this method only by its capital A; written in lower case
// the call would recurse.
void frmStampaPrimaNota::aggiornaCliFor() { AggiornaCliFor(txtSottoconto->text(), lblCliFor, txtCliFor, txtRagSociale); }

// Being enabled is what makes the field mandatory: a disabled field passes even when empty. Blanks
// alone count as empty. On refusal the focus goes back to the field, and Elabora stops before any
// work is done.
bool frmStampaPrimaNota::Verifica_campi_obbligatori() {
    if (txtCliFor->isEnabled() && txtCliFor->text().trimmed().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Campo obbligatorio."), vbOKOnly + vbExclamation, windowTitle());
        mfc::ImpostaFocus(txtCliFor);
        return false;
    }
    return true;
}

QString frmStampaPrimaNota::QueryStampaPrimaNota(const QString& nomeComputer) {
    // A zero number or amount prints blank; dates are Null when empty.
    auto blank = [](const QString& c) {
        // Every %1 is replaced by the same column name, so \"Dare\" yields a value aliased
        // [DareFormatted]. The coalesce makes a Null and a zero end alike, as Null.
        return QStringLiteral("CASE WHEN coalesce([%1], 0) = 0 THEN NULL ELSE [%1] END AS [%1Formatted]").arg(c);
    };
    auto data = [](const QString& c) { return QStringLiteral("[%1] AS [%1Formatted]").arg(c); };
    // The aliases are what the report is given to bind to, so renaming one here calls for the same
    // change in the layout that uses it.
    const QStringList colonne = {
        QStringLiteral("[ClientName]"), QStringLiteral("[Progressivo]"), QStringLiteral("[NumeroRegistrazione]"),
        data(QStringLiteral("DataRegistrazione")), data(QStringLiteral("DataCompetenza")),
        data(QStringLiteral("DataDocumento")), blank(QStringLiteral("NumeroDocumento")),
        QStringLiteral("[SerieDocumento]"), blank(QStringLiteral("NumeroDiProtocollo")),
        data(QStringLiteral("DataCompetenzaIVA")), QStringLiteral("[CodiceCausale]"),
        QStringLiteral("[DescrizioneCausale]"), QStringLiteral("[DescrizioneSupplem]"), blank(QStringLiteral("Imponibile")),
        QStringLiteral("[CodiceIVA]"), QStringLiteral("[NumRegistroIVA]"), blank(QStringLiteral("PercIndetraibile")),
        blank(QStringLiteral("Dare")), blank(QStringLiteral("Avere")), QStringLiteral("[ContoPrimaNota]"),
        QStringLiteral("[CodClientefornitore]"), QStringLiteral("[StringaDescrizione]"),
        QStringLiteral("[NoteQuadratura]")};
    // The work table is keyed by workstation, so the filter keeps out rows prepared by others.
    // With ClientName fixed by it, Progressivo alone decides the order of the lines.
    return QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) + QStringLiteral(" FROM [") +
           clsStampaPrimaNota::TabellaElaborazione + QStringLiteral("] WHERE [ClientName] = ") +
           ravo::modComuniRavo::TestoSQL(Variant(nomeComputer)) + QStringLiteral(" ORDER BY [ClientName], [Progressivo];");
}

void frmStampaPrimaNota::Elabora() {
    if (!Verifica_campi_obbligatori()) return;
    if (chkStampaFormatoReport->isChecked()) stampaReport();
    else stampaTesto();
}

// Works in two steps: the service fills the work table under this computer's name, then the report
// reads it back through QueryStampaPrimaNota. Both steps must use the same name, or the report
// would look at the wrong rows.
void frmStampaPrimaNota::stampaReport() {
    const QString computer = mcr::GetNomeComputer();
    DatiFiscaliDi<clsAnagraficaAzienda> fonte(*m_azienda);
    bool fatto;
    {
        // The inner block ends the life of the Clessidra object as soon as the elaboration
        // returns, before the report is opened. That is why fatto is declared outside it.
        Clessidra cl;
        fatto = m_stampa->MakeStampaPrimaNota(
            *this, computer, &fonte, Variant(mrc::ElaboratoPressoRagioneSociale()),
            Variant(mrc::ElaboratoPressoPartitaIva()), Variant(txtDaData->Text()), Variant(txtAData->Text()),
            Variant(txtDaRegistrazione->text()), Variant(txtARegistrazione->text()), Variant(txtCausale->text()),
            Variant(chkSoloErrate->isChecked()), Variant(txtSottoconto->text()), Variant(indCliFor()),
            Variant(txtCliFor->text()), Variant(txtCodValuta->text()), Variant(txtCodIva->text()));
    }
    // Without this exit the report would open on whatever rows the work table holds for this
    // computer.
    if (!fatto) return;
    const QString decimali = mrc::GetFormatoNumero(mrc::Decimali_importi);
    // The parameters only describe the selection in print; the rows were already chosen by the
    // service above. The percentage has a fixed two decimals, while amounts and totals share the
    // company's amount format.
    StampaReport(QStringLiteral("STAMPA PRIMA NOTA"), QStringLiteral("/Stampa prima nota.xml"),
                 QueryStampaPrimaNota(computer),
                 {{QStringLiteral("@nomeazienda"), vb::AsText(m_azienda->GetRagioneSocialeAzienda())},
                  {QStringLiteral("@partitaiva"), vb::AsText(m_azienda->GetPartitaIVAAzienda())},
                  {QStringLiteral("@danumeroreg"), txtDaRegistrazione->text()},
                  {QStringLiteral("@anumeroreg"), txtARegistrazione->text()},
                  {QStringLiteral("@dadatareg"), TestoDataCampo(txtDaData)},
                  {QStringLiteral("@adatareg"), TestoDataCampo(txtAData)},
                  {QStringLiteral("@codiceiva"), txtCodIva->text()},
                  {QStringLiteral("@descodiceiva"), txtDesIva->text()},
                  {QStringLiteral("@sottoconto"), txtSottoconto->text()},
                  {QStringLiteral("@dessottoconto"), txtDesSottoconto->text()},
                  {QStringLiteral("@clifor"), txtCliFor->text()},
                  {QStringLiteral("@ragclifor"), txtRagSociale->text()},
                  {QStringLiteral("@causale"), txtCausale->text()},
                  {QStringLiteral("@descausale"), txtDesCausale->text()}},
                 {{QStringLiteral("txtImponibile"), decimali},
                  {QStringLiteral("txtPercIndetraibile"), mrc::GetFormatoNumero(2)},
                  {QStringLiteral("txtDare"), decimali},
                  {QStringLiteral("txtAvere"), decimali},
                  {QStringLiteral("txtTotaleDare"), decimali},
                  {QStringLiteral("txtTotaleAvere"), decimali}});
}

void frmStampaPrimaNota::stampaTesto() {
    // Fewer than 12 lines a page leave no room for the headings: refused before any file.
    if (mcr::ConvertiInCurrency(Variant(txtRighePagina->text())).toDouble() < kRighePaginaMinime) {
        Beep();
        MsgBox(QStringLiteral("Indicare almeno %1 righe per pagina.").arg(kRighePaginaMinime), vbOKOnly + vbExclamation,
               windowTitle());
        mfc::ImpostaFocus(txtRighePagina);
        return;
    }
    DatiFiscaliDi<clsAnagraficaAzienda> fonte(*m_azienda);
    // The writer lambda captures by reference, so it may use fonte only while this method is still
    // running. The page length goes both to the writer and to StampaTesto, and the two must be the
    // same value for the page breaks to agree.
    StampaTesto(
        QStringLiteral("StamPrim.txt"),
        [&](const QString& file) {
            m_stampa->StampaPrimaNotaTesto(
                *this, fonte, Variant(mrc::ElaboratoPressoRagioneSociale()), Variant(mrc::ElaboratoPressoPartitaIva()),
                file, Variant(txtDaData->Text()), Variant(txtAData->Text()), Variant(txtDaRegistrazione->text()),
                Variant(txtARegistrazione->text()), Variant(txtCausale->text()), Variant(chkSoloErrate->isChecked()),
                Variant(txtRighePagina->text()), Variant(txtSottoconto->text()), Variant(indCliFor()),
                Variant(txtCliFor->text()), Variant(txtCodValuta->text()), Variant(txtCodIva->text()));
        },
        Variant(txtRighePagina->text()));
}

} // namespace ravo::client
