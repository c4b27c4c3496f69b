// The ledger print dialog; see frmStampaMastrini.h.
#include "listings/frmStampaMastrini.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/ControlloCampo.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsPianoConti.h"
#include "ledger/clsSaldiContabili.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

namespace ravo::client {

namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;

namespace {

// Builds the ledger print dialog, in which the kind of print decides the fields that can be used.
// tipoStampaClick and ordinamentoClick open and close the fields, while inserisci and cancella
// keep the grid of accounts used by the free choice. Elabora checks the form, RichiestaStampa
// copies it into a plain request, and esegui turns the request's membro into one call of the
// ledger service, which writes the file. Besides the controls, the shared state is the default
// start date kept for validaInizio and the first letter of lblCliFor, which tells customers from
// suppliers.
constexpr int kAScelta = 1, kClienti = 2, kFornitori = 3, kSottoconti = 4;
// The limit itself is accepted: 12 lines pass and 11 are refused. The message shown in Elabora is
// built from this constant, so test and text change together.
constexpr int kRighePaginaMinime = 12;

// The helpers set the field's look, and setEnabled comes last so that Qt's own state matches the
// request whatever they did. That state matters beyond appearance: inserisci and
// Azzera_Campi_Inserimento read it to decide what is required and where the focus goes.
void abilita(QWidget* w, bool on) {
    if (on) mfc::AbilitaControllo(w);
    else mfc::DisabilitaControllo(w, false);
    w->setEnabled(on);
}

} // namespace

// The order is controls first, then field rules, then default values, because the rules take
// pointers to the fields and the defaults run methods that open and close them.
frmStampaMastrini::frmStampaMastrini(QWidget* parent)
    : FinestraStampa(QStringLiteral("frmStampaMastrini"), QStringLiteral("Stampa mastrini"), false, parent),
      m_stampa(std::make_unique<clsStampaMastrini>()), m_azienda(std::make_unique<clsAnagraficaAzienda>()),
      m_parametri(std::make_unique<clsParametriAzienda>()), m_prog(std::make_unique<clsProgAzienda>()),
      m_piano(std::make_unique<clsPianoConti>()), m_cliFor(std::make_unique<clsClientiFornitori>()),
      m_saldi(std::make_unique<clsSaldiContabili>()) {
    // One connection, the active company's, serves all the services; a new one has to be given it
    // here before use.
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    m_stampa->cn = cn;
    m_azienda->cn = cn;
    m_parametri->cn = cn;
    m_prog->cn = cn;
    m_piano->cn = cn;
    m_cliFor->cn = cn;
    m_saldi->cn = cn;

    using namespace Disposizione;
    QWidget* s = superficie();
    GroupBox* fraTipoStampa = Riquadro(QStringLiteral("fraTipoStampa"), QStringLiteral("Tipo stampa"), s, 120, 60, 8775, 675);
    // The position of each caption is the value that tipoStampa returns, and the constants at the
    // top name positions 1 to 4. Position 0, Tutti, has no constant and appears as a plain 0 in
    // RichiestaStampa.
    const char* const tipi[] = {"Tutti", "A scelta", "Clienti", "Fornitori", "S/Conti"};
    for (int i = 0; i < 5; ++i) {
        optTipoStampa[i] = new QRadioButton(QString::fromUtf8(tipi[i]), fraTipoStampa);
        optTipoStampa[i]->setObjectName(QStringLiteral("optTipoStampa(%1)").arg(i));
        // The buttons start at 240, 1940, 3640, 5340 and 7040. The last one ends at 8540, inside
        // the frame's width of 8775, so a sixth would not fit at this spacing.
        Posiziona(optTipoStampa[i], 240 + i * 1700, 300, 1500, 255);
        Suggerimento(optTipoStampa[i], QStringLiteral("Selezionare il tipo di stampa desiderato"), false);
        // The signal clicked comes from the user's action and not from setChecked. Code that
        // selects an option itself must therefore call tipoStampaClick as well, as Init_Controlli
        // does.
        connect(optTipoStampa[i], &QRadioButton::clicked, this, [this, i] { tipoStampaClick(i); });
    }
    GroupBox* fraOrdinamento = Riquadro(QStringLiteral("fraOrdinamento"), QStringLiteral("Ordinamento"), s, 120, 795, 3015, 675);
    const char* const ordini[] = {"Codice", "Rag. Soc."};
    for (int i = 0; i < 2; ++i) {
        optTipoOrdinamento[i] = new QRadioButton(QString::fromUtf8(ordini[i]), fraOrdinamento);
        optTipoOrdinamento[i]->setObjectName(QStringLiteral("optTipoOrdinamento(%1)").arg(i));
        Posiziona(optTipoOrdinamento[i], 240 + i * 1400, 300, 1300, 255);
        Suggerimento(optTipoOrdinamento[i], QStringLiteral("Selezionare l'ordinamento desiderato per la stampa"), false);
        // Same rule as for the kind of print: setting the option from code does not run
        // ordinamentoClick.
        connect(optTipoOrdinamento[i], &QRadioButton::clicked, this, [this, i] { ordinamentoClick(i); });
    }
    GroupBox* fraPeriodo = Riquadro(QStringLiteral("fraPeriodo"), QStringLiteral("Periodo"), s, 3240, 795, 5655, 675);
    Etichetta(QStringLiteral("lblDaData"), QStringLiteral("Dalla data"), fraPeriodo, 240, 300);
    txtDaData = new TextBoxDate(fraPeriodo);
    txtDaData->setObjectName(QStringLiteral("txtDaData"));
    Posiziona(txtDaData, 1140, 300, 1695, 315);
    Etichetta(QStringLiteral("lblAData"), QStringLiteral("Alla data"), fraPeriodo, 3000, 300);
    txtAData = new TextBoxDate(fraPeriodo);
    txtAData->setObjectName(QStringLiteral("txtAData"));
    Posiziona(txtAData, 3840, 300, 1695, 315);

    GroupBox* fraSelezioni = Riquadro(QStringLiteral("fraSelezioni"), QStringLiteral("Selezioni"), s, 120, 1530, 8775, 1935);
    lblDaCodice = Etichetta(QStringLiteral("lblDaCodice"), QStringLiteral("Da codice"), fraSelezioni, 240, 300);
    txtDaCodice = Testo(QStringLiteral("txtDaCodice"), fraSelezioni, 1560, 300, 1095, 50);
    lblACodice = Etichetta(QStringLiteral("lblACodice"), QStringLiteral("A codice"), fraSelezioni, 2880, 300);
    txtACodice = Testo(QStringLiteral("txtACodice"), fraSelezioni, 3840, 300, 1095, 50);
    Etichetta(QStringLiteral("lblRighePagina"), QStringLiteral("Righe per pagina"), fraSelezioni, 5520, 300);
    txtRighePagina = Testo(QStringLiteral("txtRighePagina"), fraSelezioni, 7440, 300, 615, 3);
    txtRighePagina->setAlignment(Qt::AlignRight);
    lblDaRagSoc = Etichetta(QStringLiteral("lblDaRagSoc"), QStringLiteral("Da ragione soc."), fraSelezioni, 240, 690);
    txtDaRagSoc = Testo(QStringLiteral("txtDaRagSoc"), fraSelezioni, 1560, 690, 2775, 50);
    lblARagSoc = Etichetta(QStringLiteral("lblARagSoc"), QStringLiteral("A ragione soc."), fraSelezioni, 4440, 690);
    txtARagSoc = Testo(QStringLiteral("txtARagSoc"), fraSelezioni, 5760, 690, 2775, 50);
    lblSottoconto = Etichetta(QStringLiteral("lblSottoconto"), QStringLiteral("Sottoconto"), fraSelezioni, 240, 1080);
    txtSottoconto = Testo(QStringLiteral("txtSottoconto"), fraSelezioni, 1560, 1080, 1095, 50);
    lblAgente = Etichetta(QStringLiteral("lblAgente"), QStringLiteral("Agente"), fraSelezioni, 2880, 1080);
    txtAgente = Testo(QStringLiteral("txtAgente"), fraSelezioni, 3840, 1080, 855, 50);
    lblZona = Etichetta(QStringLiteral("lblZona"), QStringLiteral("Zona"), fraSelezioni, 5040, 1080);
    txtZona = Testo(QStringLiteral("txtZona"), fraSelezioni, 5760, 1080, 495, 3);
    Etichetta(QStringLiteral("lblDataUltimoScarico"), QStringLiteral("Data ultimo scarico P.N."), fraSelezioni, 240, 1470);
    txtDataUltimoScarico = Testo(QStringLiteral("txtDataUltimoScarico"), fraSelezioni, 2520, 1470, 1215, 0);
    // Display only, but not decoration: validaInizio reads this text back as a date to set the
    // lower limit of the start.
    txtDataUltimoScarico->setReadOnly(true);
    txtDataUltimoScarico->setFocusPolicy(Qt::NoFocus);

    GroupBox* fraOpzioni = Riquadro(QStringLiteral("fraOpzioni"), QStringLiteral("Opzioni"), s, 120, 3525, 8775, 915);
    chkNoSaltoPagina = Casella(QStringLiteral("chkNoSaltoPagina"), QStringLiteral("Non saltare pagina al nuovo mastro"),
                               fraOpzioni, 240, 270, 4095);
    chkSaldoPrecedente =
        Casella(QStringLiteral("chkSaldoPrecedente"), QStringLiteral("Stampa saldo precedente"), fraOpzioni, 4440, 270, 4095);
    chkStampaDescrizionePN = Casella(QStringLiteral("chkStampaDescrizionePN"), QStringLiteral("Stampa descr. aggiuntiva"),
                                     fraOpzioni, 240, 570, 4095);
    chkStampaPerArchivio = Casella(QStringLiteral("chkStampaPerArchivio"), QStringLiteral("Stampa per archiviazione"),
                                   fraOpzioni, 4440, 570, 4095);

    GroupBox* fraElenco = Riquadro(QStringLiteral("fraElenco"), QStringLiteral("Sottoconti da stampare"), s, 120, 4500, 8775, 2595);
    lblSottocontoScelta = Etichetta(QStringLiteral("lblSottocontoScelta"), QStringLiteral("S/Conto"), fraElenco, 240, 300);
    txtSottocontoScelta = Testo(QStringLiteral("txtSottocontoScelta"), fraElenco, 1200, 300, 1095, 50);
    txtDesSottoconto = Testo(QStringLiteral("txtDesSottoconto"), fraElenco, 2400, 300, 3975, 0);
    // The text of this label is also data. Its first letter is used as the customer or supplier
    // indicator by the lookup, by the name check and by inserisci.
    lblCliFor = Etichetta(QStringLiteral("lblCliFor"), QStringLiteral("Cli/For"), fraElenco, 240, 690);
    txtCliFor = Testo(QStringLiteral("txtCliFor"), fraElenco, 1200, 690, 855, 50);
    txtRagSociale = Testo(QStringLiteral("txtRagSociale"), fraElenco, 2160, 690, 4215, 0);
    cmdIns = new QPushButton(QStringLiteral("Ins"), fraElenco);
    cmdIns->setObjectName(QStringLiteral("cmdIns"));
    Posiziona(cmdIns, 6600, 300, 855, 315);
    cmdCanc = new QPushButton(QStringLiteral("Canc"), fraElenco);
    cmdCanc->setObjectName(QStringLiteral("cmdCanc"));
    Posiziona(cmdCanc, 7560, 300, 855, 315);
    grdElenco = new FlexGrid(fraElenco);
    grdElenco->setObjectName(QStringLiteral("grdElenco"));
    Posiziona(grdElenco, 240, 1080, 8295, 1395);
    // The two descriptions are filled by the validation of the code beside them, so the user can
    // neither type in them nor reach them with Tab.
    for (QLineEdit* d : {txtDesSottoconto, txtRagSociale}) {
        d->setReadOnly(true);
        d->setFocusPolicy(Qt::NoFocus);
    }

    // ---- Field rules ----
    ImpostaCampoData(txtDaData, QStringLiteral("Inserire la data iniziale per la stampa"), RuoloData::InizioDopoScarico);
    // The start date has rules of its own, held in validaInizio, which also repeats the plain date
    // check before it looks at the value.
    eventi()->onValidate(txtDaData, [this](bool& Cancel) { validaInizio(Cancel); });
    ImpostaCampoData(txtAData, QStringLiteral("Inserire la data finale per la stampa"), RuoloData::FineDopoInizio, txtDaData);
    ImpostaSoloCifre(txtRighePagina, QStringLiteral("Indicare il numero di righe di pagina della stampa."));
    // One function serves both ends of the code range. It asks for the kind of print at each call,
    // because the same two fields hold customer, supplier or account codes depending on that
    // choice.
    const auto listaCodici = [this](const QString& t) -> Variant {
        const int tipo = tipoStampa();
        if (tipo == kClienti || tipo == kFornitori)
            return ListeF4().F4_ClientiFornitori(Variant(tipo == kClienti ? QStringLiteral("C") : QStringLiteral("F")),
                                                 Variant(t), Variant(QString()), Variant(qint16(1)));
        if (tipo == kSottoconti) {
            Variant codice(t);
            const Variant v = ListeF4().F4_PianoDeiConti(codice, Variant(qint16(1)));
            return v.isEmpty() ? v : Variant(mcr::RimuoviPunti(vb::AsText(v)));
        }
        // The remaining kinds have no list for these fields, which tipoStampaClick closes for
        // them; handing back the typed text leaves the field unchanged.
        return Variant(t);
    };
    for (auto [campo, etichetta, aiuto] : {std::tuple{txtDaCodice, lblDaCodice, QStringLiteral("Codice Iniziale (F4 = Lista)")},
                                           std::tuple{txtACodice, lblACodice, QStringLiteral("Codice finale (F4 = Lista)")}}) {
        // A structured binding cannot be captured by a lambda before C++20, so the pointer is
        // first copied into an ordinary variable.
        QLineEdit* c = campo;
        ImpostaCampoCodice(c, etichetta, aiuto, listaCodici, [this, c](bool&) {
            // Registry codes are brought to their standard form; account codes have another layout
            // and stay as typed.
            if (tipoStampa() != kSottoconti) c->setText(mcr::FormattaCodiceAnagrafico(Variant(c->text())));
        });
    }
    for (QLineEdit* r : {txtDaRagSoc, txtARagSoc}) Suggerimento(r, QString());
    // Shared by the account filter and by the account to be added to the list. An empty answer
    // passes through, and a chosen code loses its dots.
    const auto listaConti = [](const QString& t) -> Variant {
        Variant codice(t);
        const Variant v = ListeF4().F4_PianoDeiConti(codice, Variant(qint16(1)));
        return v.isEmpty() ? v : Variant(mcr::RimuoviPunti(vb::AsText(v)));
    };
    ImpostaCampoCodice(txtSottoconto, lblSottoconto, QStringLiteral("Sottoconto di appartenenza in contabilità (F4=Lista)"),
                       listaConti, [](bool&) {});
    ImpostaCampoCodice(
        txtAgente, lblAgente, QStringLiteral(" Digitare il codice dell'agente (F4 = Lista)"),
        [](const QString& t) { return ListeF4().F4_Agenti(Variant(t), Variant(qint16(1))); },
        [this](bool&) { txtAgente->setText(mcr::FormattaCodiceAnagrafico(Variant(txtAgente->text()))); });
    ImpostaCampoCodice(
        txtZona, lblZona, QStringLiteral(" Zona  - [F4] = Lista"),
        [](const QString& t) -> Variant {
            // A key such as "AB 12" gives "AB"; trimming first keeps a leading blank from
            // producing an empty zone.
            const Variant v = ListeF4().F4_Zone(Variant(t), Variant(qint16(1)));
            // The list's key is the zone, a blank and the sub-zone: the zone is what comes before the blank.
            return v.isEmpty() ? v : Variant(vb::AsText(v).trimmed().section(QLatin1Char(' '), 0, 0));
        },
        [this](bool&) { txtZona->setText(txtZona->text().toUpper()); });
    // Zone codes hold letters: leaving the field only turns them into capitals.
    eventi()->onValidate(txtZona, [this](bool&) {
        // While a lookup is in progress the text is left as it is, so that leaving the field for
        // the list does not alter it.
        if (!mfc::RicercaF4InCorso) txtZona->setText(txtZona->text().toUpper());
    });

    ImpostaCampoCodice(
        txtSottocontoScelta, lblSottocontoScelta,
        QStringLiteral(" Introdurre codice o descrizione conto per la visualizzazione della situazione contabile - F4 per lista"),
        listaConti, [this](bool& Cancel) {
            // The lookup receives the field and the address of Cancel, so a code it does not
            // accept can hold the user in the field. The description is replaced with whatever
            // comes back.
            ControlloCampo c(txtSottocontoScelta);
            txtDesSottoconto->setText(m_piano->GetDescrizioneSottoconto(Variant(txtSottocontoScelta->text()), &Cancel, &c));
        });
    // Unlike the buttons' clicked, textChanged also fires when code changes the text, so the
    // customer or supplier part follows the account even when the field is filled from a list or
    // cleared.
    connect(txtSottocontoScelta, &QLineEdit::textChanged, this, [this] { aggiornaCliFor(); });
    ImpostaCampoCodice(
        txtCliFor, lblCliFor, QStringLiteral("Indicare il codice cliente/fornitore - F4 per lista"),
        [this](const QString& t) {
            // The list depends on two other controls: the label's first letter says customers or
            // suppliers, and the chosen account is passed as a further condition.
            return ListeF4().F4_ClientiFornitori(Variant(lblCliFor->text().left(1)), Variant(t),
                                                 Variant(txtSottocontoScelta->text()), Variant(qint16(1)));
        },
        [this](bool& Cancel) {
            // The code is put in standard form before the name is looked up, so the search and the
            // grid row both use the formatted code.
            txtCliFor->setText(mcr::FormattaCodiceAnagrafico(Variant(txtCliFor->text())));
            ControlloCampo c(txtCliFor);
            txtRagSociale->setText(vb::AsText(m_cliFor->GetRagioneSocialeCliFor(Variant(lblCliFor->text().left(1)),
                                                                               Variant(txtCliFor->text()),
                                                                               Variant(txtSottocontoScelta->text()), &Cancel, &c)));
        });
    Suggerimento(chkNoSaltoPagina, QStringLiteral("Indicare se al cambio del mastrino si deve eseguire il salto pagina"), false);
    Suggerimento(chkSaldoPrecedente, QStringLiteral("Indicare se in stampa si deve riportare il saldo precedente."), false);
    Suggerimento(chkStampaDescrizionePN, QStringLiteral("Indicare se in stampa si vogliono le descrizioni aggiuntive."), false);
    Suggerimento(chkStampaPerArchivio, QStringLiteral("Indicare se la stampa deve avere il formato per l'archiviazione."), false);
    Suggerimento(cmdIns, QStringLiteral("Inserisce il sottoconto"), false);
    Suggerimento(cmdCanc, QStringLiteral("Elimina il sottoconto selezionato."), false);
    connect(cmdIns, &QPushButton::clicked, this, [this] { inserisci(); });
    connect(cmdCanc, &QPushButton::clicked, this, [this] { cancella(); });

    // These two defaults are set before Init_Controlli. The kind it selects, A scelta, is the one
    // that leaves the archive box as it finds it.
    chkSaldoPrecedente->setChecked(true);
    chkStampaPerArchivio->setChecked(true);
    // The grid gets its shape just after this call. That order works because A scelta is the one
    // kind for which tipoStampaClick does not reset the grid's rows.
    Init_Controlli();
    Init_Griglie();
    Completa(9015, 7155, txtDaData);
    DimensionaComeFiglio(true, true);
    txtRighePagina->setText(QString::number(mcr::RighePaginaStampa));
    // Done last, once Init_Controlli has had the date text loaded.
    for (QLineEdit* d : {txtDataUltimoScarico, txtDesSottoconto, txtRagSociale}) mfc::DisabilitaCampo(d);
}

frmStampaMastrini::~frmStampaMastrini() = default;

// Brings the dialog to its starting state: free choice of accounts, the default period and no
// customer or supplier asked for.
void frmStampaMastrini::Init_Controlli() {
    optTipoStampa[kAScelta]->setChecked(true);
    // Needed because setChecked does not emit clicked; without it the option would be marked but
    // the fields would keep their former state.
    tipoStampaClick(kAScelta);
    // The default start is remembered because validaInizio compares the typed date with it to
    // decide whether the previous balance can be left out.
    m_inizioDefault = CaricaInizioPeriodo(txtDaData, txtDataUltimoScarico);
    aggiornaCliFor();
}

// The column order is a contract: 0 account, 1 indicator, 2 customer or supplier code, 3
// description. The rows inserted elsewhere follow it, and RichiestaStampa reads columns 0 to 2 by
// number.
void frmStampaMastrini::Init_Griglie() {
    grdElenco->setCols(4);
    grdElenco->setFixedCols(0);
    grdElenco->setFixedRows(1);
    // The heading is row 0 and counts as a row, so a list without accounts has Rows() equal to 1.
    // Elabora's check and the loops that start from 1 rely on this.
    grdElenco->setRows(1);
    const char* const titoli[] = {"Sottoc.", "I", "Cli/For", "Descrizione"};
    const int larghezze[] = {900, 300, 900, 2200};
    const int allineamenti[] = {FlexGrid::flexAlignLeftCenter, FlexGrid::flexAlignCenterCenter,
                                FlexGrid::flexAlignLeftCenter, FlexGrid::flexAlignLeftCenter};
    for (int c = 0; c < 4; ++c) {
        grdElenco->setTextMatrix(0, c, QString::fromUtf8(titoli[c]));
        grdElenco->setColWidth(c, larghezze[c]);
        grdElenco->setColAlignment(c, allineamenti[c]);
    }
    grdElenco->setSelectionModeSetting(FlexGrid::flexSelectionListBox);
}

// Returns the index of the checked option, or -1 when none is. In that case RichiestaStampa leaves
// membro empty and esegui calls no print.
int frmStampaMastrini::tipoStampa() const {
    for (int i = 0; i < 5; ++i)
        if (optTipoStampa[i]->isChecked()) return i;
    return -1;
}

// Resets the whole form for the given kind. Fields are first closed or opened by kind, and for
// customers and suppliers ordinamentoClick then reopens the range that matches the order.
void frmStampaMastrini::tipoStampaClick(int indice) {
    if (indice < 0 || indice > 4) return;
    const bool cliFor = indice == kClienti || indice == kFornitori;
    for (QRadioButton* o : optTipoOrdinamento) abilita(o, cliFor);
    abilita(chkStampaPerArchivio, true);
    // Every kind except the free choice returns to the archive layout when it is selected. The box
    // stays enabled, so the user can still remove the tick afterwards.
    if (indice != kAScelta) chkStampaPerArchivio->setChecked(true);
    // At this point the code range opens for accounts alone; customers and suppliers get it from
    // ordinamentoClick at the end.
    for (QWidget* w : std::initializer_list<QWidget*>{txtDaCodice, lblDaCodice, txtACodice, lblACodice})
        abilita(w, indice == kSottoconti);
    for (QWidget* w : std::initializer_list<QWidget*>{txtDaRagSoc, lblDaRagSoc, txtARagSoc, lblARagSoc}) abilita(w, false);
    for (QWidget* w : std::initializer_list<QWidget*>{txtSottoconto, lblSottoconto, txtAgente, lblAgente, txtZona, lblZona})
        abilita(w, cliFor);
    abilita(grdElenco, indice == kAScelta);
    // Leaving the free choice discards the accounts collected so far and keeps the heading. Coming
    // back to it starts from an empty list.
    if (indice != kAScelta) grdElenco->setRows(1);
    for (QWidget* w : std::initializer_list<QWidget*>{txtSottocontoScelta, lblSottocontoScelta, cmdIns, cmdCanc})
        abilita(w, indice == kAScelta);
    // Closed for every kind, the free choice included: a code is required here only after an
    // account that calls for one.
    abilita(txtCliFor, false);
    if (cliFor || indice == kSottoconti) {
        // The same fields hold different codes for each kind, so a range typed for customers must
        // not survive as a range of suppliers or accounts.
        txtDaCodice->clear();
        txtACodice->clear();
    }
    if (cliFor) {
        // The order goes back to Codice at each change between customers and suppliers. The
        // explicit call is needed because setChecked emits no click, and it must follow the lines
        // above, which have just closed both ranges.
        optTipoOrdinamento[0]->setChecked(true);
        ordinamentoClick(0);
    }
}

// Opens one pair of fields and closes the other, so the usable range matches the order. The text
// in the closed pair is kept but not used, since RichiestaStampa picks the pair from the same
// option.
void frmStampaMastrini::ordinamentoClick(int indice) {
    const bool codice = indice == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{txtDaCodice, lblDaCodice, txtACodice, lblACodice}) abilita(w, codice);
    for (QWidget* w : std::initializer_list<QWidget*>{txtDaRagSoc, lblDaRagSoc, txtARagSoc, lblARagSoc}) abilita(w, !codice);
}

// Checks run from the general to the specific: a well-formed date, a date at all, then one later
// than the ultimo scarico. Only an accepted date reaches the last step, which sets the
// previous-balance box.
void frmStampaMastrini::validaInizio(bool& Cancel) {
    mfc::ValidateData(txtDaData, Cancel);
    // The date check has already refused the value, so the rules below do not add a second
    // message.
    if (Cancel) return;
    const QDate inizio = DataCampo(txtDaData);
    // A ledger needs its start: no date is refused without a word.
    if (!inizio.isValid()) {
        Cancel = true;
        return;
    }
    // A text that is not a full date gives an invalid QDate, and the lower limit is then not
    // applied.
    const QDate scarico = QDate::fromString(txtDataUltimoScarico->text(), QStringLiteral("dd/MM/yyyy"));
    // The limit is strict: the day of the ultimo scarico is refused, and the day after it is the
    // first one allowed.
    if (scarico.isValid() && inizio <= scarico) {
        rifiuta(txtDaData, QStringLiteral("Valore non consentito."));
        Cancel = true;
        return;
    }
    // From the default start the balance brought forward is always printed.
    if (inizio == m_inizioDefault) {
        // The box is ticked and locked, so the choice cannot be undone while the start stays at
        // its default.
        chkSaldoPrecedente->setChecked(true);
        abilita(chkSaldoPrecedente, false);
    } else {
        // Any other start gives the choice back to the user; the tick keeps its present value and
        // is not removed here.
        abilita(chkSaldoPrecedente, true);
    }
}

// The typed account goes to the base class with the label and the two fields to bring into line
// with it. The letter the label then holds is what the rest of the dialog reads.
void frmStampaMastrini::aggiornaCliFor() { AggiornaCliFor(txtSottocontoScelta->text(), lblCliFor, txtCliFor, txtRagSociale); }

// Prepares the entry fields for the next account. The explicit update covers the case in which the
// account was already blank, when clearing it emits no textChanged.
void frmStampaMastrini::Azzera_Campi_Inserimento() {
    txtSottocontoScelta->clear();
    txtDesSottoconto->clear();
    txtCliFor->clear();
    txtRagSociale->clear();
    aggiornaCliFor();
    // Tested first because a disabled field cannot take the focus in Qt.
    if (txtSottocontoScelta->isEnabled()) mfc::ImpostaFocus(txtSottocontoScelta);
}

// Adds the typed account to the list after two checks, then empties the entry fields. It does not
// compare the new row with those already listed.
void frmStampaMastrini::inserisci() {
    if (txtSottocontoScelta->text().trimmed().isEmpty()) {
        rifiuta(txtSottocontoScelta, QStringLiteral("Campo obbligatorio."));
        return;
    }
    // The customer or supplier code is required only when its field is open, so an ordinary
    // account goes in without one.
    if (txtCliFor->isEnabled() && txtCliFor->text().trimmed().isEmpty()) {
        rifiuta(txtCliFor, QStringLiteral("Campo obbligatorio."));
        return;
    }
    const QString ind = lblCliFor->text().left(1);
    // With "C" in the label the row holds the account, "C", the code and the customer's name. With
    // a blank label the two middle columns stay empty and the description is that of the account.
    if (!ind.trimmed().isEmpty())
        grdElenco->InsertRow({txtSottocontoScelta->text(), ind, txtCliFor->text(), txtRagSociale->text()});
    else
        grdElenco->InsertRow({txtSottocontoScelta->text(), QString(), QString(), txtDesSottoconto->text()});
    Azzera_Campi_Inserimento();
}

// Starts from row 1 so the heading can never be returned. With several rows selected the first one
// wins, and -1 means that no row is selected.
int frmStampaMastrini::IndiceRigaSelezionata() const {
    for (int r = 1; r < grdElenco->Rows(); ++r)
        if (grdElenco->IsSelected(r)) return r;
    return -1;
}

void frmStampaMastrini::cancella() {
    const int r = IndiceRigaSelezionata();
    // With no row selected there is nothing to remove: a beep and the list stays as it was.
    if (r < 0) {
        Beep();
        return;
    }
    // One row goes at each press, the first of the selected ones.
    grdElenco->RemoveItem(r);
}

// Lets a caller open the dialog with period and account already filled in; it prints nothing
// itself. Accounts already in the grid stay, because selecting the free choice does not empty it.
void frmStampaMastrini::CaricaDatiStampaSottoconto(const QString& daData, const QString& aData,
                                                   const QString& sottoconto, const QString& indClienteFornitore,
                                                   const QString& codiceClienteFornitore, const QString& descrizione) {
    optTipoStampa[kAScelta]->setChecked(true);
    tipoStampaClick(kAScelta);
    // A text that is not a date leaves the field's present value in place; a valid one is
    // rewritten as day, month and year, the form that validaInizio expects.
    if (vb::IsDate(Variant(daData))) txtDaData->SetText(vb::CDate(Variant(daData)).date().toString(QStringLiteral("dd/MM/yyyy")));
    if (vb::IsDate(Variant(aData))) txtAData->SetText(vb::CDate(Variant(aData)).date().toString(QStringLiteral("dd/MM/yyyy")));
    // Without an account only the period is set and no row is added.
    if (!sottoconto.isEmpty()) grdElenco->InsertRow({sottoconto, indClienteFornitore, codiceClienteFornitore, descrizione});
}

// Copies the form into a plain structure, so that the print works from values and not from
// controls. membro names the service call, and its text must match the comparisons in esegui
// letter for letter.
frmStampaMastrini::Richiesta frmStampaMastrini::RichiestaStampa() const {
    Richiesta r;
    const int tipo = tipoStampa();
    r.daData = txtDaData->Text();
    r.aData = txtAData->Text();
    r.righePagina = txtRighePagina->text();
    r.descrizionePN = chkStampaDescrizionePN->isChecked();
    r.saldo = chkSaldoPrecedente->isChecked();
    r.noSaltoPagina = chkNoSaltoPagina->isChecked();
    r.perArchivio = chkStampaPerArchivio->isChecked();
    r.sortRagioneSociale = optTipoOrdinamento[1]->isChecked();
    switch (tipo) {
    case 0:
        r.membro = QStringLiteral("StampaTutti");
        break;
    case kAScelta:
        r.membro = QStringLiteral("StampaListaMastrini");
        // Skips the heading and takes three columns; the description is there for the user and is
        // not part of the request.
        for (int i = 1; i < grdElenco->Rows(); ++i)
            r.elenco.push_back({grdElenco->TextMatrix(i, 0), grdElenco->TextMatrix(i, 1), grdElenco->TextMatrix(i, 2)});
        break;
    case kClienti:
    case kFornitori:
        r.membro = QStringLiteral("StampaMastriniCliFor");
        // Customers and suppliers share one service call and are told apart by this letter.
        r.tipoStampa = tipo == kClienti ? QStringLiteral("C") : QStringLiteral("F");
        // The range comes from the names or from the codes, according to the order sent along in
        // sortRagioneSociale. The service receives both, so it can tell which kind of value it
        // has.
        r.daConto = r.sortRagioneSociale ? txtDaRagSoc->text() : txtDaCodice->text();
        r.aConto = r.sortRagioneSociale ? txtARagSoc->text() : txtACodice->text();
        r.sottocontoApparten = txtSottoconto->text();
        r.agente = txtAgente->text();
        r.zona = txtZona->text();
        break;
    case kSottoconti:
        r.membro = QStringLiteral("StampaSottoconti");
        // Accounts are chosen by code whatever the order option says, because the name fields are
        // closed for this kind.
        r.daConto = txtDaCodice->text();
        r.aConto = txtACodice->text();
        break;
    default:
        break;
    }
    return r;
}

// Checks what every print needs, stopping at the first refusal with the message on the field
// concerned, then takes the request and starts the print.
void frmStampaMastrini::Elabora() {
    // An empty date field returns its input mask and not an empty text, hence the comparison with
    // the underscores.
    if (txtDaData->Text() == QLatin1String("__/__/____")) {
        rifiuta(txtDaData, QStringLiteral("Campo obbligatorio."));
        return;
    }
    // A count of one row is the heading alone, so the free choice has nothing to print.
    if (tipoStampa() == kAScelta && grdElenco->Rows() <= 1) {
        rifiuta(txtSottocontoScelta, QStringLiteral("Scegliere almeno un sottoconto da stampare"));
        return;
    }
    // Fewer than 12 lines a page leave no room for the headings: refused before any file.
    if (mcr::ConvertiInCurrency(Variant(txtRighePagina->text())).toDouble() < kRighePaginaMinime) {
        rifiuta(txtRighePagina, QStringLiteral("Indicare almeno %1 righe per pagina.").arg(kRighePaginaMinime));
        return;
    }
    // Taken once, after the checks. The function below holds it by reference and so relies on
    // being called before Elabora returns.
    const Richiesta r = RichiestaStampa();
    StampaTesto(QStringLiteral("StamMast.txt"), [this, &r](const QString& file) { esegui(r, file); },
                Variant(r.righePagina));
}

// Translates the request into the matching service call, writing into the file it is given. A
// membro that matches none of the four names prints nothing.
void frmStampaMastrini::esegui(const Richiesta& r, const QString& file) {
    // Cut to 40 characters and then padded to 40, so the headings get a fixed width: a name of 25
    // characters is followed by 15 blanks.
    const QString azienda = vb::AsText(m_azienda->GetRagioneSocialeAzienda()).left(40).leftJustified(40);
    const QString ragione = mrc::ElaboratoPressoRagioneSociale();
    const QString piva = mrc::ElaboratoPressoPartitaIva();
    // The values common to the four calls are converted once here; the ones that belong to a
    // single kind are converted in its own branch.
    const Variant daData(r.daData), aData(r.aData), righe(r.righePagina), descrizione(r.descrizionePN),
        saldo(r.saldo), noSalto(r.noSaltoPagina), archivio(r.perArchivio);
    if (r.membro == QLatin1String("StampaTutti"))
        m_stampa->StampaTutti(*this, *m_saldi, *m_prog, azienda, ragione, piva, file, daData, aData, descrizione, saldo,
                              noSalto, archivio, righe);
    else if (r.membro == QLatin1String("StampaListaMastrini"))
        m_stampa->StampaListaMastrini(*this, *m_saldi, *m_prog, azienda, ragione, piva, file, daData, aData, descrizione,
                                      saldo, noSalto, archivio, r.elenco, righe);
    else if (r.membro == QLatin1String("StampaMastriniCliFor"))
        m_stampa->StampaMastriniCliFor(*this, *m_saldi, *m_prog, *m_parametri, azienda, ragione, piva, file, daData,
                                       aData, Variant(r.tipoStampa), Variant(r.daConto), Variant(r.aConto), descrizione,
                                       saldo, noSalto, archivio, righe, Variant(r.sortRagioneSociale),
                                       Variant(r.sottocontoApparten), Variant(r.agente), Variant(r.zona));
    else if (r.membro == QLatin1String("StampaSottoconti"))
        m_stampa->StampaSottoconti(*this, *m_saldi, *m_prog, azienda, ragione, piva, file, daData, aData,
                                   Variant(r.daConto), Variant(r.aConto), descrizione, saldo, noSalto, archivio, righe);
}

} // namespace ravo::client
