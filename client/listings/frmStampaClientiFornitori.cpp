// The customer and supplier accounting listing dialog; see frmStampaClientiFornitori.h.
#include "listings/frmStampaClientiFornitori.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "core/modComuniRavo.h"
#include "fields/BarraRecord.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsPianoConti.h"
#include "ledger/clsSaldiContabili.h"
#include "maintenance/clsStampaClientiForn.h"
#include "registry/clsAgenti.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsGruppiCliFor.h"
#include "registry/clsPagamenti.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace ravo::client {

namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;

// Builds the selection form for the customer or supplier accounting listing and sends the choices
// to one of two prints. The constructor lays out the controls and attaches lookups and field
// rules; the small accessors then translate the options into the codes the listing service takes.
// Elabora branches on the report box: stampaTesto lets the service write a text file, while
// stampaReport has it fill a work table under the workstation's name and then opens a report over
// those rows. The controls are the shared state, read afresh at each print, so nothing has to be
// saved between runs.
frmStampaClientiFornitori::frmStampaClientiFornitori(QWidget* parent)
    : FinestraStampa(QStringLiteral("frmStampaClientiFornitori"), QStringLiteral("Stampa contabile clienti-fornitori"),
                     true, parent),
      m_stampa(std::make_unique<clsStampaClientiForn>()), m_azienda(std::make_unique<clsAnagraficaAzienda>()),
      m_parametri(std::make_unique<clsParametriAzienda>()), m_prog(std::make_unique<clsProgAzienda>()),
      m_saldi(std::make_unique<clsSaldiContabili>()), m_cliFor(std::make_unique<clsClientiFornitori>()),
      m_piano(std::make_unique<clsPianoConti>()), m_pagamenti(std::make_unique<clsPagamenti>()),
      m_gruppi(std::make_unique<clsGruppiCliFor>()), m_agenti(std::make_unique<clsAgenti>()) {
    // One connection, the active company's, is taken when the dialog is built and shared by all
    // the services. A service added later needs the same assignment here before a lookup or a
    // print uses it.
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    m_stampa->cn = cn;
    m_azienda->cn = cn;
    m_parametri->cn = cn;
    m_prog->cn = cn;
    m_saldi->cn = cn;
    m_cliFor->cn = cn;
    m_piano->cn = cn;
    m_pagamenti->cn = cn;
    m_gruppi->cn = cn;
    m_agenti->cn = cn;

    using namespace Disposizione;
    QWidget* s = superficie();
    // The index goes into the object name, so the third balance option is called optSaldi(2). Qt
    // makes radio buttons exclusive among those with the same parent, so each frame passed as
    // padre forms its own independent group.
    auto opzione = [](const QString& nome, int indice, const QString& caption, QWidget* padre, int left, int width) {
        auto* o = new QRadioButton(caption, padre);
        o->setObjectName(QStringLiteral("%1(%2)").arg(nome).arg(indice));
        Posiziona(o, left, 300, width, 255);
        return o;
    };
    GroupBox* FrameBox1 = Riquadro(QStringLiteral("FrameBox1"), QStringLiteral("Controparte"), s, 120, 60, 4155, 675);
    optControparte[0] = opzione(QStringLiteral("optControparte"), 0, QStringLiteral("Clienti"), FrameBox1, 240, 1680);
    optControparte[1] = opzione(QStringLiteral("optControparte"), 1, QStringLiteral("Fornitori"), FrameBox1, 2100, 1680);
    GroupBox* FrameBox2 =
        Riquadro(QStringLiteral("FrameBox2"), QStringLiteral("Tipo di ordinamento"), s, 4395, 60, 4140, 675);
    optTipoOrdinamento[0] = opzione(QStringLiteral("optTipoOrdinamento"), 0, QStringLiteral("Codice"), FrameBox2, 240, 1680);
    optTipoOrdinamento[1] =
        opzione(QStringLiteral("optTipoOrdinamento"), 1, QStringLiteral("Ragione sociale"), FrameBox2, 2100, 1920);
    GroupBox* FrameBox3 = Riquadro(QStringLiteral("FrameBox3"), QStringLiteral("Selezione saldi"), s, 120, 795, 8415, 675);
    // The position in this array is the option's index, and SelezioneSaldi turns that index into a
    // code. Reordering the captions without changing that method would print a different selection
    // from the one shown.
    const char* const saldi[] = {"Tutti", "Diversi da zero", "Maggiori di zero", "Minori di zero"};
    const int sinistre[] = {240, 1440, 3360, 5520}, larghezze[] = {1080, 1800, 2040, 2040};
    for (int i = 0; i < 4; ++i)
        optSaldi[i] =
            opzione(QStringLiteral("optSaldi"), i, QString::fromUtf8(saldi[i]), FrameBox3, sinistre[i], larghezze[i]);

    GroupBox* Frame4 = Riquadro(QStringLiteral("Frame4"), QStringLiteral("Selezioni"), s, 120, 1530, 8415, 1935);
    // The labels kept in members are the ones handed to ImpostaCampoCodice together with their
    // field; the other labels need no pointer after they are created.
    lblDaCodice = Etichetta(QStringLiteral("lblDaCodice"), QStringLiteral("Da codice"), Frame4, 240, 300);
    txtDaCodice = Testo(QStringLiteral("txtDaCodice"), Frame4, 1440, 300, 855, 6);
    Etichetta(QStringLiteral("lblDaRagSoc"), QStringLiteral("Da rag. soc."), Frame4, 2520, 300);
    txtDaRagSoc = Testo(QStringLiteral("txtDaRagSoc"), Frame4, 3720, 300, 4455, 0);
    lblACodice = Etichetta(QStringLiteral("lblACodice"), QStringLiteral("A codice"), Frame4, 240, 690);
    txtACodice = Testo(QStringLiteral("txtACodice"), Frame4, 1440, 690, 855, 6);
    Etichetta(QStringLiteral("lblARagSoc"), QStringLiteral("A rag. soc."), Frame4, 2520, 690);
    txtARagSoc = Testo(QStringLiteral("txtARagSoc"), Frame4, 3720, 690, 4455, 0);
    lblSottoconto = Etichetta(QStringLiteral("lblSottoconto"), QStringLiteral("Sottoconto"), Frame4, 240, 1080);
    txtSottoconto = Testo(QStringLiteral("txtSottoconto"), Frame4, 1440, 1080, 1095, 7);
    lblAgente = Etichetta(QStringLiteral("lblAgente"), QStringLiteral("Agente"), Frame4, 2760, 1080);
    txtAgente = Testo(QStringLiteral("txtAgente"), Frame4, 3720, 1080, 855, 6);
    lblZona = Etichetta(QStringLiteral("lblZona"), QStringLiteral("Zona"), Frame4, 4800, 1080);
    txtZona = Testo(QStringLiteral("txtZona"), Frame4, 5880, 1080, 495, 3);
    lblCodicePagamento =
        Etichetta(QStringLiteral("lblCodicePagamento"), QStringLiteral("Codice pagam."), Frame4, 240, 1470);
    txtCodicePagamento = Testo(QStringLiteral("txtCodicePagamento"), Frame4, 1440, 1470, 615, 3);
    lblCodGruppo = Etichetta(QStringLiteral("lblCodGruppo"), QStringLiteral("Gruppo cli/for"), Frame4, 2520, 1470);
    txtCodGruppo = Testo(QStringLiteral("txtCodGruppo"), Frame4, 3720, 1470, 855, 6);
    Etichetta(QStringLiteral("lblCodiceSelezione"), QStringLiteral("Codice sel."), Frame4, 4800, 1470);
    txtCodiceSelezione = Testo(QStringLiteral("txtCodiceSelezione"), Frame4, 5880, 1470, 855, 10);

    GroupBox* fraPeriodoSaldi =
        Riquadro(QStringLiteral("fraPeriodoSaldi"), QStringLiteral("Periodo"), s, 120, 3525, 8415, 675);
    // The three date fields share size and type and differ in name and position; their rules are
    // attached further down, once every field exists.
    auto data = [](const QString& nome, QWidget* padre, int left, int top) {
        auto* d = new TextBoxDate(padre);
        d->setObjectName(nome);
        Posiziona(d, left, top, 1695, 315);
        return d;
    };
    Etichetta(QStringLiteral("lblDaData"), QStringLiteral("Dalla data"), fraPeriodoSaldi, 240, 300);
    txtDaData = data(QStringLiteral("txtDaData"), fraPeriodoSaldi, 1440, 270);
    Etichetta(QStringLiteral("lblAData"), QStringLiteral("Alla data"), fraPeriodoSaldi, 3360, 300);
    txtAData = data(QStringLiteral("txtAData"), fraPeriodoSaldi, 4320, 270);

    GroupBox* Frame5 = Riquadro(QStringLiteral("Frame5"), QString(), s, 120, 4260, 8415, 1155);
    Etichetta(QStringLiteral("lblDataStampa"), QStringLiteral("Data di stampa"), Frame5, 240, 180);
    txtDataStampa = data(QStringLiteral("txtDataStampa"), Frame5, 1800, 150);
    Etichetta(QStringLiteral("lblDataUltimoScarico"), QStringLiteral("Ult. scar. PN"), Frame5, 3720, 180);
    txtDataUltimoScarico = Testo(QStringLiteral("txtDataUltimoScarico"), Frame5, 4920, 150, 1215, 0);
    // Display only and skipped by the Tab key. Init_Controlli has the text loaded, and both prints
    // pass it on to the listing service.
    txtDataUltimoScarico->setReadOnly(true);
    txtDataUltimoScarico->setFocusPolicy(Qt::NoFocus);
    Etichetta(QStringLiteral("lblRighePagina"), QStringLiteral("Righe per pagina"), Frame5, 240, 600);
    txtRighePagina = Testo(QStringLiteral("txtRighePagina"), Frame5, 1800, 570, 615, 3);
    chkStampaFormatoReport = Casella(QStringLiteral("chkStampaFormatoReport"),
                                     QStringLiteral("Stampa in formato 'Report'"), Frame5, 3720, 600, 3255);

    // The first option of each group starts checked, so an untouched form asks for customers, in
    // code order, with no restriction on the balance.
    optControparte[0]->setChecked(true);
    optTipoOrdinamento[0]->setChecked(true);
    optSaldi[0]->setChecked(true);

    // ---- Field rules ----
    for (QRadioButton* o : optControparte) Suggerimento(o, QStringLiteral("Indicare il tipo di controparte"), false);
    for (QRadioButton* o : optSaldi) Suggerimento(o, QStringLiteral("Indicare il tipo di selezione saldi richiesto"), false);
    for (QRadioButton* o : optTipoOrdinamento)
        Suggerimento(o, QStringLiteral("Indicare il tipo di ordinamento richiesto"), false);
    // Returns a validation step that rewrites the field with the standard form of a registry code.
    // The pointer is captured by value because the step runs long after this constructor has
    // returned.
    const auto sei = [](QLineEdit* c) {
        return [c](bool&) { c->setText(mcr::FormattaCodiceAnagrafico(Variant(c->text()))); };
    };
    for (auto [campo, etichetta, aiuto] :
         {std::tuple{txtDaCodice, lblDaCodice, QStringLiteral("Codice Iniziale (F4 = Lista)")},
          std::tuple{txtACodice, lblACodice, QStringLiteral("Codice finale (F4 = Lista)")}})
        ImpostaCampoCodice(
            campo, etichetta, aiuto,
            [this](const QString& t) {
                // The counterpart is read when the list is opened, not when the rule is attached,
                // so switching between Clienti and Fornitori changes the list that both code
                // fields show.
                return ListeF4().F4_ClientiFornitori(Variant(IndCliFor()), Variant(t), Variant(QString()),
                                                     Variant(qint16(1)));
            },
            sei(campo));
    Suggerimento(txtDaRagSoc, QStringLiteral("Ragione sociale iniziale"));
    Suggerimento(txtARagSoc, QStringLiteral("Ragione sociale finale"));
    ImpostaCampoCodice(
        txtSottoconto, lblSottoconto, QStringLiteral("Sottoconto di appartenenza in contabilità (F4=Lista)"),
        [](const QString& t) -> Variant {
            Variant codice(t);
            const Variant v = ListeF4().F4_PianoDeiConti(codice, Variant(qint16(1)));
            // An empty answer from the list is passed on as it is; a chosen account loses its
            // dots, so the field holds the bare code.
            return v.isEmpty() ? v : Variant(mcr::RimuoviPunti(vb::AsText(v)));
        },
        [](bool&) {});
    ImpostaCampoCodice(
        txtAgente, lblAgente, QStringLiteral(" Digitare il codice dell'agente (F4 = Lista)"),
        [](const QString& t) { return ListeF4().F4_Agenti(Variant(t), Variant(qint16(1))); }, sei(txtAgente));
    // The lists of payment terms, groups and zones raise the lookup-in-progress flag while open.
    const auto inCorso = [](std::function<Variant()> lista) {
        // The flag belongs to modFormattazioneCampi and is not private to this dialog. The zone
        // field's validation below reads it and leaves the text alone while a list is open.
        mfc::RicercaF4InCorso = true;
        const Variant v = lista();
        mfc::RicercaF4InCorso = false;
        return v;
    };
    ImpostaCampoCodice(
        txtCodGruppo, lblCodGruppo,
        QStringLiteral("Codice del gruppo a cui appartiene il cliente/fornitore (F4 = Lista) (F3 = Esegue il programma)"),
        [inCorso](const QString& t) {
            // The text is captured by reference, which is valid because inCorso runs the inner
            // function before it returns. The outer function copies inCorso itself, since it is
            // kept for later use.
            return inCorso([&t] { return ListeF4().F4_GruppiCliFor(Variant(t), Variant(qint16(1))); });
        },
        sei(txtCodGruppo));
    ImpostaCampoCodice(
        txtCodicePagamento, lblCodicePagamento, QString(),
        [inCorso](const QString& t) {
            // Same wrapping as for the groups. The validation step of this field is empty, so a
            // payment code stays as it was typed or chosen.
            return inCorso([&t] { return ListeF4().F4_Pagamenti(Variant(t), Variant(qint16(1))); });
        },
        [](bool&) {});
    ImpostaCampoCodice(
        txtZona, lblZona, QStringLiteral(" Zona  - [F4] = Lista"),
        [inCorso](const QString& t) -> Variant {
            // For a key such as "AB 12" the result is "AB". The trim comes first because a leading
            // blank would make the first section empty and lose the zone.
            const Variant v = inCorso([&t] { return ListeF4().F4_Zone(Variant(t), Variant(qint16(1))); });
            // The list's key is the zone, a blank and the sub-zone: the zone is what comes before the blank.
            return v.isEmpty() ? v : Variant(vb::AsText(v).trimmed().section(QLatin1Char(' '), 0, 0));
        },
        [this](bool&) { txtZona->setText(txtZona->text().toUpper()); });
    // Zone codes hold letters: leaving the field only turns them into capitals.
    eventi()->onValidate(txtZona, [this](bool&) {
        // With a list open the field may lose focus before the choice is made; the typed text must
        // then stay as it is until the list has answered.
        if (!mfc::RicercaF4InCorso) txtZona->setText(txtZona->text().toUpper());
    });
    Suggerimento(txtCodiceSelezione, QStringLiteral(" Codice di selezione per la stampa"));
    // The ultimo scarico date is supplied as a function and not as a value, so it is read when the
    // rule asks for it and not once at construction.
    ImpostaCampoData(txtDaData, QStringLiteral("Data iniziale di stampa"), RuoloData::InizioDopoScarico, nullptr,
                     [] { return DataUltimoScarico(); });
    // The start field is passed along because the end date is judged against it; txtDaData must
    // therefore already exist here.
    ImpostaCampoData(txtAData, QStringLiteral("Data finale di stampa"), RuoloData::FineDopoInizio, txtDaData);
    ImpostaCampoData(txtDataStampa, QStringLiteral("Data di stampa"), RuoloData::DataStampa);
    ImpostaSoloCifre(txtRighePagina,
                     QStringLiteral("Indicare il numero di righe di pagina del bollato (per stampa di tipo testo)."));
    Suggerimento(chkStampaFormatoReport,
                 QStringLiteral("Indicare se si desidera attivare la stampa nel formato grafico (esportabile in Excel)"),
                 false);

    // Runs after every control has been created, since it writes into the date fields and the
    // report box. The page length and the disabling of the read-only field follow once the form is
    // complete.
    Init_Controlli();
    Completa(8655, 5535, optControparte[0]);
    // The starting page length is the program's shared setting; the user may change it for this
    // print, and the value typed is what stampaTesto passes on.
    txtRighePagina->setText(QString::number(mcr::RighePaginaStampa));
    mfc::DisabilitaCampo(txtDataUltimoScarico);
}

frmStampaClientiFornitori::~frmStampaClientiFornitori() = default;

// Loads the start date and the ultimo scarico text, ties the report box to its named setting and
// puts today in the print date. It does not touch the options, the codes or the end date, so
// calling it again keeps those selections.
void frmStampaClientiFornitori::Init_Controlli() {
    CaricaInizioPeriodo(txtDaData, txtDataUltimoScarico);
    CollegaFormatoReport(chkStampaFormatoReport, QStringLiteral("Stampa contabile clifor - Formato report"),
                         QStringLiteral("1"));
    txtDataStampa->SetText(vb::Date().date().toString(QStringLiteral("dd/MM/yyyy")));
}

// Only the second option is tested, so anything other than Fornitori counts as customers and the
// result is one of the two codes whatever the state of the group.
QString frmStampaClientiFornitori::IndCliFor() const {
    return optControparte[1]->isChecked() ? QStringLiteral("F") : QStringLiteral("C");
}

// This one choice decides both the order of the listing and which pair of fields DaIntervallo and
// AIntervallo read. The services receive it beside the range so that they can tell names from
// codes.
bool frmStampaClientiFornitori::SortRagioneSociale() const { return optTipoOrdinamento[1]->isChecked(); }

// The range follows the sort order and the other pair is ignored. With "000010" in the code field
// and "ALFA" in the name field, sorting by name gives "ALFA" and sorting by code gives "000010".
QString frmStampaClientiFornitori::DaIntervallo() const {
    return SortRagioneSociale() ? txtDaRagSoc->text() : txtDaCodice->text();
}

// Must test the same option as DaIntervallo, otherwise a range could start with a code and end
// with a name.
QString frmStampaClientiFornitori::AIntervallo() const {
    return SortRagioneSociale() ? txtARagSoc->text() : txtACodice->text();
}

// Option 1 gives "D", 2 gives ">" and 3 gives "<". Everything else falls through to "T", so a
// group with no button checked restricts nothing.
QString frmStampaClientiFornitori::SelezioneSaldi() const {
    if (optSaldi[1]->isChecked()) return QStringLiteral("D");
    if (optSaldi[2]->isChecked()) return QStringLiteral(">");
    if (optSaldi[3]->isChecked()) return QStringLiteral("<");
    return QStringLiteral("T");
}

// Workstations share the work table, so the filter on ClientName keeps one user's rows out of
// another's report. The name goes through TestoSQL to become a quoted literal, and Progressivo
// gives the rows their order.
QString frmStampaClientiFornitori::QueryStampaContabileCliFor(const QString& nomeComputer) {
    return QStringLiteral("SELECT [ClientName], [Progressivo], [Codice], [Descrizione], [SaldoIniziale], "
                          "[DareProgressivo], [AvereProgressivo], [DarePeriodo], [AverePeriodo], "
                          "[SaldoAttualeAssoluto], [DareAvereSaldoAttuale] FROM [") +
           clsStampaClientiForn::TabellaElaborazione + QStringLiteral("] WHERE [ClientName] = ") +
           ravo::modComuniRavo::TestoSQL(Variant(nomeComputer)) + QStringLiteral(" ORDER BY [ClientName], [Progressivo];");
}

// Both prints start here, and the company name is prepared once for the two of them.
void frmStampaClientiFornitori::Elabora() {
    // A blank print date becomes today and is written back into the field. This has to come before
    // the branch, because stampaReport converts the field's text to a date for the heading.
    if (TestoDataCampo(txtDataStampa).isEmpty())
        txtDataStampa->SetText(vb::Date().date().toString(QStringLiteral("dd/MM/yyyy")));
    // The result is exactly 40 characters long: a name of 30 gets 10 blanks, and one of 55 loses
    // its last 15.
    const QString azienda = vb::AsText(m_azienda->GetRagioneSocialeAzienda()).leftJustified(40, QLatin1Char(' '), true);
    if (chkStampaFormatoReport->isChecked()) stampaReport(azienda);
    else stampaTesto(azienda);
}

// The base class supplies the file and this method supplies the function that writes it. The
// fields are read inside that function, when it is called, and not when it is handed over.
void frmStampaClientiFornitori::stampaTesto(const QString& azienda) {
    StampaTesto(
        QStringLiteral("StamClFo.txt"),
        [&](const QString& file) {
            Variant daData(txtDaData->Text());
            // The arguments go by position and many are plain Variants, so the compiler would not
            // notice two of them swapped. The range may hold codes or names; SortRagioneSociale
            // says which.
            m_stampa->StampaContabileClientiFornitori(
                *this, *m_saldi, *m_prog, Variant(azienda), Variant(mrc::ElaboratoPressoRagioneSociale()),
                Variant(mrc::ElaboratoPressoPartitaIva()), Variant(file), Variant(txtDataUltimoScarico->text()),
                Variant(txtDataStampa->Text()), daData, Variant(txtAData->Text()), Variant(IndCliFor()),
                Variant(DaIntervallo()), Variant(AIntervallo()), Variant(txtSottoconto->text()),
                Variant(txtAgente->text()), Variant(txtZona->text()), SortRagioneSociale(), Variant(SelezioneSaldi()),
                Variant(txtRighePagina->text()));
        },
        Variant(txtRighePagina->text()));
}

// Works in two steps: the service computes the rows into the work table and returns the grand
// total, then the report reads those rows back through QueryStampaContabileCliFor.
void frmStampaClientiFornitori::stampaReport(const QString& azienda) {
    // The same name marks the rows when they are written and selects them when they are read; two
    // different values would leave the report without its rows.
    const QString computer = mcr::GetNomeComputer();
    // Read once, so the rows, the names looked up for the heading and the report's title all refer
    // to the same counterpart.
    const QString ind = IndCliFor();
    // This and dareAvere are filled by the service: the total amount and its debit or credit side,
    // which end up in the last two report parameters.
    double totale = 0;
    QString dareAvere;
    bool fatto;
    {
        // Lives for the inner block only, so it is gone before the early return and before the
        // report opens. The outcome is declared outside the block because it is needed afterwards.
        Clessidra cl;
        Variant daData(txtDaData->Text());
        fatto = m_stampa->MakeStampaContabileClientiFornitori(
            *this, computer, *m_saldi, *m_prog, Variant(azienda), Variant(mrc::ElaboratoPressoRagioneSociale()),
            Variant(mrc::ElaboratoPressoPartitaIva()), Variant(txtDataUltimoScarico->text()),
            Variant(txtDataStampa->Text()), daData, Variant(txtAData->Text()), Variant(ind), Variant(DaIntervallo()),
            Variant(AIntervallo()), Variant(txtSottoconto->text()), Variant(txtAgente->text()),
            Variant(txtZona->text()), SortRagioneSociale(), Variant(SelezioneSaldi()), totale, dareAvere);
    }
    // When the service reports failure there is nothing to show, and the method leaves without
    // adding a message of its own.
    if (!fatto) return;
    // Looked up with the code only: nothing found gives an empty text and no message.
    const auto ragione = [this, &ind](const QString& codice) {
        return vb::AsText(m_cliFor->GetRagioneSocialeCliFor(Variant(ind), Variant(codice)));
    };
    const QString importi = mrc::GetFormatoNumero(mrc::Decimali_importi);
    std::vector<Formato> formati;
    // All these amounts share one format with the configured decimals. The grand total of the
    // current balance is not listed because it travels as ready text in @totalesaldoattuale.
    for (const char* f : {"txtSaldoIniziale", "txtDareProgressivo", "txtAvereProgressivo", "txtDarePeriodo",
                          "txtAverePeriodo", "txtSaldoAttualeAssoluto", "txtTotaleSaldoIniziale",
                          "txtTotaleDareProgressivo", "txtTotaleAvereProgressivo", "txtTotaleDarePeriodo",
                          "txtTotaleAverePeriodo"})
        formati.push_back({QString::fromLatin1(f), importi});
    // Payment terms and group restrict nothing, so the heading does not show them
    // as a selection.
    StampaReport(
        ind == QLatin1String("F") ? QStringLiteral("STAMPA CONTABILE FORNITORI") : QStringLiteral("STAMPA CONTABILE CLIENTI"),
        QStringLiteral("/Stampa contabile clifor.xml"), QueryStampaContabileCliFor(computer),
        {{QStringLiteral("@dacodice"), DaIntervallo()},
         {QStringLiteral("@acodice"), AIntervallo()},
         {QStringLiteral("@daragsociale"), ragione(DaIntervallo())},
         {QStringLiteral("@aragsociale"), ragione(AIntervallo())},
         {QStringLiteral("@sottoconto"), txtSottoconto->text()},
         {QStringLiteral("@dessottoconto"), m_piano->GetDescrizioneSottoconto(Variant(txtSottoconto->text()))},
         {QStringLiteral("@agente"), txtAgente->text()},
         {QStringLiteral("@ragagente"), vb::AsText(m_agenti->GetRagioneSocialeAgente(Variant(txtAgente->text())))},
         {QStringLiteral("@pagamento"), QString()},
         {QStringLiteral("@despagamento"), QString()},
         {QStringLiteral("@gruppo"), QString()},
         {QStringLiteral("@desgruppo"), QString()},
         {QStringLiteral("@dadata"), TestoDataCampo(txtDaData)},
         {QStringLiteral("@adata"), TestoDataCampo(txtAData)},
         {QStringLiteral("@nomeazienda"), vb::AsText(m_azienda->GetRagioneSocialeAzienda())},
         {QStringLiteral("@partitaiva"), vb::AsText(m_azienda->GetPartitaIVAAzienda())},
         {QStringLiteral("@datastampa"),
          vb::Format(Variant(vb::CDate(Variant(txtDataStampa->Text()))), QStringLiteral("dddd dd mmmm yyyy"))},
         {QStringLiteral("@totalesaldoattuale"), mcr::FormattaImporto(Variant(Currency::fromDouble(totale)))},
         {QStringLiteral("@dareaveresaldoattuale"), dareAvere}},
        formati);
}

} // namespace ravo::client
