// The window's shape: its controls in their group boxes, the archive, the
// set-up at load, the tools and the commands of its own.
#include "frmClientiFornitori.h"
#include "common/modComuniRavo.h"
#include "common/modMouseWheelBlocker.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FormRegistry.h"
#include "controls/modRavoClientFinestre.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/LunghezzaMassima.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/CommandBrowse.h"
#include "inputs/CommandMappe.h"
#include "inputs/CommandPhone.h"
#include "inputs/CommandWSFE.h"
#include "inputs/GroupBox.h"
#include "inputs/SchedeCampi.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "journal/clsPianoConti.h"
#include "registry/clsAgenti.h"
#include "registry/clsAnagraficaListini.h"
#include "registry/clsBanche.h"
#include "registry/clsCodiciIva.h"
#include "registry/clsGruppiCliFor.h"
#include "registry/clsLingue.h"
#include "registry/clsNazioni.h"
#include "registry/clsPagamenti.h"
#include "registry/clsSpedizioni.h"
#include "registry/clsValute.h"
#include "registry/clsZone.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsBancheAzienda.h"
#include "setup/clsParametriAzienda.h"
#include "ui/UserInterface.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

// Background shared by the window's surface and by every group box made by cornice; changing it in
// one place keeps the two alike.
constexpr quint32 kSfondo = 0xFBE7DB;

// A group box holding a grid of labels and fields.
GroupBox* cornice(const QString& nome, const QString& caption, QWidget* parent) {
    // The box gets its grid here, and griglia and the row helpers of costruisci depend on that.
    // The top margin is 20 when there is a caption to clear and 8 when the caption is empty.
    auto* g = new GroupBox(parent);
    g->setObjectName(nome);
    g->SetBackColor(kSfondo);
    if (!caption.isEmpty()) g->SetCaption(caption);
    auto* l = new QGridLayout(g);
    l->setContentsMargins(8, caption.isEmpty() ? 8 : 20, 8, 8);
    l->setHorizontalSpacing(6);
    l->setVerticalSpacing(3);
    return g;
}

// The cast is unchecked: it holds because cornice gives each box a QGridLayout. A box made any
// other way must not be passed here.
QGridLayout* griglia(GroupBox* g) { return static_cast<QGridLayout*>(g->layout()); }

using Disposizione::Casella;
using Disposizione::Lista;

// The object name is what name lookups use, for example the "cmdGenera" string set in the
// constructor, so it has to stay equal to the name used there.
QPushButton* pulsante(const QString& nome, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(nome);
    return b;
}

// The position of a text in these three lists is its index in the combo box. Init_Controlli starts
// each combo on index 0, so the first entry is also the default; inserting a text in the middle
// shifts the index of those after it.
const QStringList kTipoSoggetto = {QStringLiteral("Titolare di Partita IVA"),
                                   QStringLiteral("Non titolare di Partita IVA"),
                                   QStringLiteral("Non residente persona giuridica"),
                                   QStringLiteral("Non residente persona fisica"),
                                   QStringLiteral("Non residente assoc. senza pers. giurid.")};
const QStringList kModalitaCorrisp = {QStringLiteral("Non definito"), QStringLiteral("Email ordinaria"),
                                      QStringLiteral("Posta cartacea"), QStringLiteral("Email PEC")};
const QStringList kTipoSoggettoFE = {QStringLiteral("Non definito"), QStringLiteral("Ente Pubblico"),
                                     QStringLiteral("Sogg. con codice SDI"), QStringLiteral("Sogg. con PEC"),
                                     QStringLiteral("Sogg. esonerato obbligo FE")};

} // namespace

// Runs in a fixed order: the services are created and given their connection, costruisci makes the
// widgets, Inizializza hands the key field, the name field and the key label to the base form, the
// collega methods wire them, and Init_Controlli fills them last. The later steps use widgets or
// services from the earlier ones, so none can be moved up.
frmClientiFornitori::frmClientiFornitori(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmClientiFornitori"), QStringLiteral("Clienti"), parent),
      m_cliFor(std::make_unique<clsClientiFornitori>()), m_nazioni(std::make_unique<clsNazioni>()),
      m_codiciIva(std::make_unique<clsCodiciIva>()), m_valute(std::make_unique<clsValute>()),
      m_gruppi(std::make_unique<clsGruppiCliFor>()), m_banche(std::make_unique<clsBanche>()),
      m_bancheAzienda(std::make_unique<clsBancheAzienda>()), m_listini(std::make_unique<clsAnagraficaListini>()),
      m_zone(std::make_unique<clsZone>()), m_spedizioni(std::make_unique<clsSpedizioni>()),
      m_agenti(std::make_unique<clsAgenti>()), m_lingue(std::make_unique<clsLingue>()),
      m_pianoConti(std::make_unique<clsPianoConti>()), m_pagamenti(std::make_unique<clsPagamenti>()),
      m_parametri(std::make_unique<clsParametriAzienda>()), m_riferimenti(std::make_unique<clsRiferimentiStandard>()),
      m_azienda(std::make_unique<clsAnagraficaAzienda>()) {
    // One connection is shared by all the services. It has to be set before Init_Controlli, which
    // already queries the parameters, the highest code and the stored captions. A service added to
    // this window needs its own line here too.
    const db::ConnectionPtr cn = Connessione();
    m_cliFor->cn = cn;
    m_nazioni->cn = cn;
    m_codiciIva->cn = cn;
    m_valute->cn = cn;
    m_gruppi->cn = cn;
    m_banche->cn = cn;
    m_bancheAzienda->cn = cn;
    m_listini->cn = cn;
    m_zone->cn = cn;
    m_spedizioni->cn = cn;
    m_agenti->cn = cn;
    m_lingue->cn = cn;
    m_pianoConti->cn = cn;
    m_pagamenti->cn = cn;
    m_parametri->cn = cn;
    m_riferimenti->cn = cn;
    m_azienda->cn = cn;

    costruisci();
    costruisciTabella();
    // This is the object name that costruisci gives the button, not the member name, so a rename
    // must be made in both places.
    secondoControlloChiave = QStringLiteral("cmdGenera");
    Inizializza(txtCodiceCliente, txtRagioneSociale, lblCod,
                QStringLiteral(" Codice anagrafico (F4 per lista) (F3 per nuovo codice)"),
                QStringLiteral(" Digitare la ragione sociale."));
    collegaCampi();
    collegaRicerche();
    collegaPulsanti();
    // closeEvent releases the same three combos; a combo added to this list must be added there as
    // well.
    for (QComboBox* c : {cmbModalitaCorrisp, cmbTipoSoggetto, cmbTipoSoggettoFE}) modMouseWheelBlocker::BloccaRotellina(c);
    // Kept last because it writes into the widgets and reads the archives, and because it ends by
    // clearing DatiModificati, so the set-up doesn't count as an edit by the user.
    Init_Controlli();
}

// Defined here, where the headers of the service classes are included: a unique_ptr needs the
// complete type to delete what it holds.
frmClientiFornitori::~frmClientiFornitori() = default;

// ---- Layout ----

void frmClientiFornitori::costruisci() {
    QWidget* s = superficie();
    mfc::ImpostaBackColor(s, kSfondo);
    // The key group on top; the other groups on four pages of one tab strip, in
    // the tab order of their fields, so that the window fits a screen.
    auto* sfondo = new QVBoxLayout(s);
    sfondo->setContentsMargins(8, 8, 8, 8);
    sfondo->setSpacing(6);
    tabSchede = new SchedeCampi(s);
    // Keeps the grid of each page at hand for the groups placed below. The loop runs over this
    // array, so titoli needs one title for each of its four elements.
    std::array<QGridLayout*, 4> pagine{};
    // Each page by Alt and its marked letter (none of the main menu's), or Ctrl+Tab.
    const char* const titoli[] = {"Ana&grafica", "Contabilità e fa&tturazione", "T&rasporto e note", "Campi &liberi e saldi"};
    for (size_t i = 0; i < pagine.size(); ++i) {
        auto* p = new QWidget;
        p->setObjectName(QStringLiteral("pagScheda(%1)").arg(i));
        // addTab takes ownership of the page, which is why it is created without a parent. The
        // titles hold accented letters in plain char strings, so they are read as UTF-8.
        tabSchede->addTab(p, QString::fromUtf8(titoli[i]));
        pagine[i] = new QGridLayout(p);
        pagine[i]->setContentsMargins(6, 6, 6, 6);
        pagine[i]->setSpacing(6);
    }

    // A max of 0 means no limit, as sola uses it. Limits from 1 to 7 also narrow the box: a 6
    // character code gets the width of seven zeros plus 16 pixels, leaving room for the frame and
    // the cursor. From 8 upwards the grid decides the width.
    auto testo = [](const QString& nome, QWidget* parent, int max) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(nome);
        if (max > 0) ImpostaMaxLength(e, max);
        // A short code is as wide as what it holds, not as a name.
        if (max > 0 && max <= 7)
            e->setMaximumWidth(QFontMetrics(e->font()).horizontalAdvance(QString(max + 1, QLatin1Char('0'))) + 16);
        return e;
    };
    // Check boxes on one row of their own across the group.
    auto caselle = [](GroupBox* g, int r, std::initializer_list<QWidget*> w) {
        auto* h = new QHBoxLayout;
        h->setSpacing(12);
        for (QWidget* x : w) h->addWidget(x);
        h->addStretch(1);
        griglia(g)->addLayout(h, r, 0, 1, -1);
    };
    auto sola = [&](const QString& nome, QWidget* parent) {
        QLineEdit* e = testo(nome, parent, 0);
        // A disabled field takes no keyboard focus, so Tab passes over the descriptions and goes
        // from one code to the next. The code can still set their text.
        e->setEnabled(false);
        // A description longer than its box reads from its first letter.
        connect(e, &QLineEdit::textChanged, e, [e] { e->setCursorPosition(0); });
        return e;
    };
    auto etichetta = [](const QString& nome, const QString& caption, QWidget* parent) {
        auto* l = new QLabel(caption, parent);
        l->setObjectName(nome);
        return l;
    };
    // Puts the widgets in columns 0, 1, 2 and so on of row r. A null entry places nothing but
    // still uses up its column: {nullptr, txtCodiceSottozona, ...} leaves column 0 empty, so the
    // subzone lines up under the zone.
    auto riga = [](GroupBox* g, int r, std::initializer_list<QWidget*> w) {
        int c = 0;
        for (QWidget* x : w) {
            if (x) griglia(g)->addWidget(x, r, c);
            ++c;
        }
    };

    // Key and registry data.
    fraChiave = cornice(QStringLiteral("fraChiave"), QString(), s);
    lblCod = etichetta(QStringLiteral("lblCod"), QStringLiteral("Codice cliente"), fraChiave);
    // Six characters match the top of the numbering in cmdGenera_Click, 999999.
    txtCodiceCliente = testo(QStringLiteral("txtCodiceCliente"), fraChiave, 6);
    txtCodiceCliente->setToolTip(
        QStringLiteral("Inserire il codice cliente (Premere F4 per la lista, F3 per avere una ulteriore pagina)"));
    cmdGenera = pulsante(QStringLiteral("cmdGenera"), QStringLiteral("..."), fraChiave);
    cmdGenera->setToolTip(QStringLiteral("Premere per generare automaticamente un nuovo codice."));
    txtUltimoCodice = sola(QStringLiteral("txtUltimoCodice"), fraChiave);
    txtRagioneSociale = testo(QStringLiteral("txtRagioneSociale"), fraChiave, 40);
    txtRagioneSociale->setToolTip(QStringLiteral("Inserire la Ragione sociale del cliente/fornitore"));
    txtRagioneSociale2 = testo(QStringLiteral("txtRagioneSociale2"), fraChiave, 40);
    txtIndirizzo = testo(QStringLiteral("txtIndirizzo"), fraChiave, 30);
    txtCap = testo(QStringLiteral("txtCap"), fraChiave, 5);
    // The identifier and the object name both carry the accent, so a lookup by name has to spell
    // it the same way and the source must stay in UTF-8.
    txtLocalità = testo(QStringLiteral("txtLocalità"), fraChiave, 30);
    txtProvincia = testo(QStringLiteral("txtProvincia"), fraChiave, 2);
    txtCodiceNazione = testo(QStringLiteral("txtCodiceNazione"), fraChiave, 3);
    txtDescrizioneNazione = sola(QStringLiteral("txtDescrizioneNazione"), fraChiave);
    txtPI = testo(QStringLiteral("txtPI"), fraChiave, 16);
    txtCF = testo(QStringLiteral("txtCF"), fraChiave, 16);
    txtCodiceSelezione = testo(QStringLiteral("txtCodiceSelezione"), fraChiave, 4);
    lblLibero1 = etichetta(QStringLiteral("lblLibero1"), QStringLiteral("Libero"), fraChiave);
    txtLibero1 = testo(QStringLiteral("txtLibero1"), fraChiave, 50);
    chkObsoleto = Casella(QStringLiteral("chkObsoleto"), QStringLiteral("Obsoleto"), fraChiave);
    riga(fraChiave, 0, {lblCod, txtCodiceCliente, cmdGenera, etichetta(QStringLiteral("lblUltimoCodice"), QStringLiteral("Ultimo codice"), fraChiave), txtUltimoCodice});
    riga(fraChiave, 1, {etichetta(QStringLiteral("lblRagioneSociale"), QStringLiteral("Ragione sociale"), fraChiave), txtRagioneSociale});
    // riga has just put this field in a single cell. Adding it again takes it out of that cell and
    // places it across columns 1 to 4.
    griglia(fraChiave)->addWidget(txtRagioneSociale, 1, 1, 1, 4);
    griglia(fraChiave)->addWidget(txtRagioneSociale2, 2, 1, 1, 4);
    riga(fraChiave, 3, {etichetta(QStringLiteral("lblIndirizzo"), QStringLiteral("Indirizzo"), fraChiave)});
    griglia(fraChiave)->addWidget(txtIndirizzo, 3, 1, 1, 4);
    mapStandard = new CommandMappe(fraChiave);
    mapStandard->setObjectName(QStringLiteral("mapStandard"));
    mapStandard->setFixedSize(24, 22);
    // Column 5 is the first one free to the right of the address, which covers columns 1 to 4.
    griglia(fraChiave)->addWidget(mapStandard, 3, 5);
    riga(fraChiave, 4, {etichetta(QStringLiteral("lblCap"), QStringLiteral("C.A.P."), fraChiave), txtCap,
                        etichetta(QStringLiteral("lblLocalità"), QStringLiteral("Località"), fraChiave), txtLocalità});
    riga(fraChiave, 5, {etichetta(QStringLiteral("lblProvincia"), QStringLiteral("Provincia"), fraChiave), txtProvincia,
                        etichetta(QStringLiteral("lblNazione"), QStringLiteral("Nazione"), fraChiave), txtCodiceNazione,
                        txtDescrizioneNazione});
    riga(fraChiave, 6, {etichetta(QStringLiteral("lblPI"), QStringLiteral("Partita IVA"), fraChiave), txtPI,
                        etichetta(QStringLiteral("lblCF"), QStringLiteral("Codice fiscale"), fraChiave), txtCF});
    riga(fraChiave, 7, {etichetta(QStringLiteral("lblCodiceSelezione"), QStringLiteral("Codice statistico"), fraChiave),
                        txtCodiceSelezione, lblLibero1, txtLibero1, chkObsoleto});
    // columnCount() is one past the last used column: with columns 0 to 5 in use the stretch goes
    // to the empty column 6. That column absorbs the spare width and the fields stay packed to the
    // left. The call must come after the last widget of the box, or a used column would get the
    // stretch.
    griglia(fraChiave)->setColumnStretch(griglia(fraChiave)->columnCount(), 1);
    sfondo->addWidget(fraChiave);
    sfondo->addWidget(tabSchede);

    // Contacts and correspondence.
    Frame1 = cornice(QStringLiteral("Frame1"), QString(), tabSchede->widget(0));
    txtTelefono = testo(QStringLiteral("txtTelefono"), Frame1, 20);
    txtTelefono2 = testo(QStringLiteral("txtTelefono2"), Frame1, 20);
    txtFax = testo(QStringLiteral("txtFax"), Frame1, 20);
    txtFax2 = testo(QStringLiteral("txtFax2"), Frame1, 20);
    txtCellulare = testo(QStringLiteral("txtCellulare"), Frame1, 20);
    txtCellulare2 = testo(QStringLiteral("txtCellulare2"), Frame1, 20);
    txtContatto = testo(QStringLiteral("txtContatto"), Frame1, 35);
    txtEmail = testo(QStringLiteral("txtEmail"), Frame1, 255);
    cmdEmail = pulsante(QStringLiteral("cmdEmail"), QStringLiteral("@"), Frame1);
    cmdEmail->setFixedSize(24, 22);
    txtPEC = testo(QStringLiteral("txtPEC"), Frame1, 255);
    txtWeb = testo(QStringLiteral("txtWeb"), Frame1, 255);
    txtUtenteWeb = testo(QStringLiteral("txtUtenteWeb"), Frame1, 40);
    txtPasswordWeb = testo(QStringLiteral("txtPasswordWeb"), Frame1, 40);
    txtPasswordWeb->setEchoMode(QLineEdit::Password);
    txtLingua = testo(QStringLiteral("txtLingua"), Frame1, 2);
    txtDesLingua = sola(QStringLiteral("txtDesLingua"), Frame1);
    txtIscrizioneAlbo = testo(QStringLiteral("txtIscrizioneAlbo"), Frame1, 30);
    cmbModalitaCorrisp = Lista(QStringLiteral("cmbModalitaCorrisp"), Frame1);
    chkFlagVettore = Casella(QStringLiteral("chkFlagVettore"), QStringLiteral("Il sogg. è un vettore"), Frame1);
    chkRichiestaDati = Casella(QStringLiteral("chkRichiestaDati"), QStringLiteral("Richiesta tratt. dati pers."), Frame1);
    chkAutorizzazioneDati =
        Casella(QStringLiteral("chkAutorizzazioneDati"), QStringLiteral("Autorizzaz. trattam. dati pers."), Frame1);
    // Fixed size so the six buttons are equal and match the map, mail and browser buttons beside
    // other fields.
    auto telefono = [&](const QString& nome) {
        auto* p = new CommandPhone(Frame1);
        p->setObjectName(nome);
        p->setFixedSize(24, 22);
        return p;
    };
    phoTelefono = telefono(QStringLiteral("phoTelefono"));
    phoTelefono2 = telefono(QStringLiteral("phoTelefono2"));
    phoFax = telefono(QStringLiteral("phoFax"));
    phoFax2 = telefono(QStringLiteral("phoFax2"));
    phoCellulare = telefono(QStringLiteral("phoCellulare"));
    phoCellulare2 = telefono(QStringLiteral("phoCellulare2"));
    broSitoWeb = new CommandBrowse(Frame1);
    broSitoWeb->setObjectName(QStringLiteral("broSitoWeb"));
    broSitoWeb->setFixedSize(24, 22);
    riga(Frame1, 0, {etichetta(QStringLiteral("lblTelefono"), QStringLiteral("Telefono"), Frame1), txtTelefono, phoTelefono, txtTelefono2, phoTelefono2});
    riga(Frame1, 1, {etichetta(QStringLiteral("lblFax"), QStringLiteral("Fax"), Frame1), txtFax, phoFax, txtFax2, phoFax2});
    riga(Frame1, 2, {etichetta(QStringLiteral("lblCellulare"), QStringLiteral("Telefono cellulare"), Frame1), txtCellulare, phoCellulare, txtCellulare2, phoCellulare2});
    riga(Frame1, 3, {etichetta(QStringLiteral("lblContatto"), QStringLiteral("Contatto"), Frame1), txtContatto});
    riga(Frame1, 4, {etichetta(QStringLiteral("lblEmail"), QStringLiteral("E-mail"), Frame1), txtEmail, cmdEmail});
    riga(Frame1, 5, {etichetta(QStringLiteral("lblPEC"), QStringLiteral("PEC"), Frame1), txtPEC});
    riga(Frame1, 6, {etichetta(QStringLiteral("lblWeb"), QStringLiteral("Sito WEB"), Frame1), txtWeb, broSitoWeb});
    riga(Frame1, 7, {etichetta(QStringLiteral("lblUtenteWeb"), QStringLiteral("Utente WEB"), Frame1), txtUtenteWeb});
    riga(Frame1, 8, {etichetta(QStringLiteral("lblPasswordWeb"), QStringLiteral("Password WEB"), Frame1), txtPasswordWeb});
    riga(Frame1, 9, {etichetta(QStringLiteral("lblLingua"), QStringLiteral("Lingua"), Frame1), txtLingua, txtDesLingua});
    riga(Frame1, 10, {etichetta(QStringLiteral("lblIscrizioneAlbo"), QStringLiteral("Num. Iscr. Albo"), Frame1), txtIscrizioneAlbo});
    riga(Frame1, 11, {etichetta(QStringLiteral("lblModalitaCorrisp"), QStringLiteral("Modalità corrisp."), Frame1), cmbModalitaCorrisp});
    caselle(Frame1, 12, {chkFlagVettore, chkRichiestaDati, chkAutorizzazioneDati});
    // Spans three rows so that the two smaller groups can stack beside it in rows 0 and 1. Row 2
    // stays empty in the second column, and the loop near the end of this method gives it the
    // spare height.
    pagine[0]->addWidget(Frame1, 0, 0, 3, 1);

    // E-invoicing.
    GroupBox1 = cornice(QStringLiteral("GroupBox1"), QStringLiteral("Dati per fatture elettroniche"), tabSchede->widget(0));
    cmbTipoSoggettoFE = Lista(QStringLiteral("cmbTipoSoggettoFE"), GroupBox1);
    lblCodiceUnivocoPA = etichetta(QStringLiteral("lblCodiceUnivocoPA"), QStringLiteral("Codice SDI"), GroupBox1);
    // At 7 characters this is the longest code that still gets the narrow box from testo.
    txtCodiceUnivocoPA = testo(QStringLiteral("txtCodiceUnivocoPA"), GroupBox1, 7);
    cwsFE = new CommandWSFE(GroupBox1);
    cwsFE->setObjectName(QStringLiteral("cwsFE"));
    cwsFE->setFixedSize(24, 22);
    riga(GroupBox1, 0, {etichetta(QStringLiteral("lblTipoSoggettoFE"), QStringLiteral("Tipologia sogg. F.E."), GroupBox1), cmbTipoSoggettoFE});
    riga(GroupBox1, 1, {lblCodiceUnivocoPA, txtCodiceUnivocoPA, cwsFE});
    pagine[0]->addWidget(GroupBox1, 0, 1);

    // Natural person.
    FrameBox1 = cornice(QStringLiteral("FrameBox1"), QString(), tabSchede->widget(0));
    chkPersonaFisica = Casella(QStringLiteral("chkPersonaFisica"), QStringLiteral("Persona Fisica"), FrameBox1);
    chkPersonaFisica->setToolTip(
        QStringLiteral("Spuntarlo solo se non è una azienda ma per es. un professionista o privato"));
    txtCognome = testo(QStringLiteral("txtCognome"), FrameBox1, 25);
    txtNome = testo(QStringLiteral("txtNome"), FrameBox1, 25);
    optM = new QRadioButton(QStringLiteral("M"), FrameBox1);
    optM->setObjectName(QStringLiteral("optM"));
    optF = new QRadioButton(QStringLiteral("F"), FrameBox1);
    optF->setObjectName(QStringLiteral("optF"));
    // The group is exclusive, so setChecked(false) on the marked button has no effect. Code that
    // must leave neither M nor F marked has to switch the exclusivity off first and on again
    // afterwards.
    auto* sesso = new QButtonGroup(FrameBox1);
    sesso->addButton(optM);
    sesso->addButton(optF);
    txtDataNascita = new TextBoxDate(FrameBox1);
    txtDataNascita->setObjectName(QStringLiteral("txtDataNascita"));
    txtDataNascita->setMinimumWidth(110);
    txtLocalitàNascita = testo(QStringLiteral("txtLocalitàNascita"), FrameBox1, 30);
    txtProvinciaNascita = testo(QStringLiteral("txtProvinciaNascita"), FrameBox1, 2);
    txtCodiceNazioneNascita = testo(QStringLiteral("txtCodiceNazioneNascita"), FrameBox1, 3);
    txtDescrizioneNazioneNascita = sola(QStringLiteral("txtDescrizioneNazioneNascita"), FrameBox1);
    txtCodiceNazioneDomicilio = testo(QStringLiteral("txtCodiceNazioneDomicilio"), FrameBox1, 3);
    txtDescrizioneNazioneDomicilio = sola(QStringLiteral("txtDescrizioneNazioneDomicilio"), FrameBox1);
    riga(FrameBox1, 0, {chkPersonaFisica, etichetta(QStringLiteral("lblSesso"), QStringLiteral("Sesso"), FrameBox1), optM, optF});
    riga(FrameBox1, 1, {etichetta(QStringLiteral("lblCognome"), QStringLiteral("Cognome"), FrameBox1), txtCognome,
                        etichetta(QStringLiteral("lblNome"), QStringLiteral("Nome"), FrameBox1), txtNome});
    riga(FrameBox1, 2, {etichetta(QStringLiteral("lblDataNascita"), QStringLiteral("Data di nascita"), FrameBox1), txtDataNascita});
    riga(FrameBox1, 3, {etichetta(QStringLiteral("lblLocalitàNascita"), QStringLiteral("Località di nascita"), FrameBox1),
                        txtLocalitàNascita, etichetta(QStringLiteral("lblProvinciaNascita"), QStringLiteral("Provincia"), FrameBox1),
                        txtProvinciaNascita});
    riga(FrameBox1, 4, {etichetta(QStringLiteral("lblNazioneNascita"), QStringLiteral("Nazione di nascita"), FrameBox1),
                        txtCodiceNazioneNascita, txtDescrizioneNazioneNascita});
    riga(FrameBox1, 5, {etichetta(QStringLiteral("lblNazioneDomicilio"), QStringLiteral("Nazione domicilio"), FrameBox1),
                        txtCodiceNazioneDomicilio, txtDescrizioneNazioneDomicilio});
    pagine[0]->addWidget(FrameBox1, 1, 1);

    // Accounting and annual communications.
    Frame3 = cornice(QStringLiteral("Frame3"), QString(), tabSchede->widget(1));
    // Both account rows are built alike: code, then description. The caption of row 1 is the
    // customers' one; SetProperty_ClienteFornitore changes it to "C/costi" for suppliers.
    for (int i = 0; i < 2; ++i) {
        lblSottoconto[i] = etichetta(QStringLiteral("lblSottoconto(%1)").arg(i),
                                     i == 0 ? QStringLiteral("S/Conto RAVO") : QStringLiteral("C/ricavi"), Frame3);
        txtSottoconto[i] = testo(QStringLiteral("txtSottoconto(%1)").arg(i), Frame3, 7);
        txtDesSottoconto[i] = sola(QStringLiteral("txtDesSottoconto(%1)").arg(i), Frame3);
        riga(Frame3, i, {lblSottoconto[i], txtSottoconto[i], txtDesSottoconto[i]});
    }
    txtCodGruppoCliFor = testo(QStringLiteral("txtCodGruppoCliFor"), Frame3, 6);
    txtDesGruppoCliFor = sola(QStringLiteral("txtDesGruppoCliFor"), Frame3);
    txtCodiceZona = testo(QStringLiteral("txtCodiceZona"), Frame3, 2);
    txtDescrizioneZona = sola(QStringLiteral("txtDescrizioneZona"), Frame3);
    txtCodiceSottozona = testo(QStringLiteral("txtCodiceSottozona"), Frame3, 3);
    txtDescrizioneSottozona = sola(QStringLiteral("txtDescrizioneSottozona"), Frame3);
    riga(Frame3, 2, {etichetta(QStringLiteral("lblCodiceGruppo"), QStringLiteral("Codice categ."), Frame3), txtCodGruppoCliFor, txtDesGruppoCliFor});
    riga(Frame3, 3, {etichetta(QStringLiteral("lblZonaSottozona"), QStringLiteral("Zona/Sottozona"), Frame3), txtCodiceZona, txtDescrizioneZona});
    // The null keeps the label column empty, since the label in the row above names both zone and
    // subzone.
    riga(Frame3, 4, {nullptr, txtCodiceSottozona, txtDescrizioneSottozona});
    // Made after the rows above: the tab order (and the page's first field) follows the page.
    cmbTipoSoggetto = Lista(QStringLiteral("cmbTipoSoggetto"), Frame3);
    chkNoSuAllegati = Casella(QStringLiteral("chkNoSuAllegati"), QStringLiteral("No su comunicaz."), Frame3);
    riga(Frame3, 5, {etichetta(QStringLiteral("lblTipoSoggetto"), QStringLiteral("Tipo sogg. Spesom."), Frame3), cmbTipoSoggetto, chkNoSuAllegati});
    pagine[1]->addWidget(Frame3, 0, 0);

    // VAT exemption.
    Frame2 = cornice(QStringLiteral("Frame2"), QString(), tabSchede->widget(1));
    txtCodiceIva = testo(QStringLiteral("txtCodiceIva"), Frame2, 3);
    txtDescrizioneIva = sola(QStringLiteral("txtDescrizioneIva"), Frame2);
    txtAliquota = sola(QStringLiteral("txtAliquota"), Frame2);
    txtNumeroEsenzione = testo(QStringLiteral("txtNumeroEsenzione"), Frame2, 24);
    txtDataEsenzione = new TextBoxDate(Frame2);
    txtDataEsenzione->setObjectName(QStringLiteral("txtDataEsenzione"));
    txtDataEsenzione->setMinimumWidth(110);
    txtProtocolloEsenzione = testo(QStringLiteral("txtProtocolloEsenzione"), Frame2, 8);
    riga(Frame2, 0, {etichetta(QStringLiteral("lblCodIva"), QStringLiteral("Codice IVA esenzione"), Frame2), txtCodiceIva,
                     txtDescrizioneIva, etichetta(QStringLiteral("lblAliquota"), QStringLiteral("%"), Frame2), txtAliquota});
    riga(Frame2, 1, {etichetta(QStringLiteral("lblNumeroEsenzione"), QStringLiteral("Prot. autorizz. esenzione"), Frame2), txtNumeroEsenzione,
                     etichetta(QStringLiteral("lblDataEsenzione"), QStringLiteral("Data autorizz. esenzione"), Frame2), txtDataEsenzione});
    riga(Frame2, 2, {etichetta(QStringLiteral("lblProtocolloEsenzione"), QStringLiteral("Prot. int."), Frame2), txtProtocolloEsenzione});
    // Goes under Frame3 in column 0, while Frame4 takes column 1 over three rows, the same
    // arrangement as on the first page.
    pagine[1]->addWidget(Frame2, 1, 0);

    // Invoicing, payment, bank and agents.
    Frame4 = cornice(QStringLiteral("Frame4"), QStringLiteral("Dati fatturazione"), tabSchede->widget(1));
    txtCodicePagamento = testo(QStringLiteral("txtCodicePagamento"), Frame4, 3);
    txtDesPagamento = sola(QStringLiteral("txtDesPagamento"), Frame4);
    txt1MeseEs = testo(QStringLiteral("txt1MeseEs"), Frame4, 2);
    txtDes1MeseEs = sola(QStringLiteral("txtDes1MeseEs"), Frame4);
    txt2MeseEs = testo(QStringLiteral("txt2MeseEs"), Frame4, 2);
    txtDes2MeseEs = sola(QStringLiteral("txtDes2MeseEs"), Frame4);
    lblGiornoAl = etichetta(QStringLiteral("lblGiornoAl"), QStringLiteral("Scadenze posticipate al giorno"), Frame4);
    txtGiornoAl = testo(QStringLiteral("txtGiornoAl"), Frame4, 2);
    txtCodiceBanca = testo(QStringLiteral("txtCodiceBanca"), Frame4, 5);
    txtDescrizioneBanca = sola(QStringLiteral("txtDescrizioneBanca"), Frame4);
    txtAbi = sola(QStringLiteral("txtAbi"), Frame4);
    txtCodiceAgenzia = testo(QStringLiteral("txtCodiceAgenzia"), Frame4, 5);
    txtDescrizioneAgenzia = sola(QStringLiteral("txtDescrizioneAgenzia"), Frame4);
    txtCab = sola(QStringLiteral("txtCab"), Frame4);
    txtNumeroCC = testo(QStringLiteral("txtNumeroCC"), Frame4, 20);
    // The first box holds the country letters and the two check digits, the second the remaining
    // part. 4 and 30 characters add up to 34, the longest IBAN the standard allows. Both boxes
    // must exist before they are linked below.
    txtIban = testo(QStringLiteral("txtIban"), Frame4, 4);
    txtBban = testo(QStringLiteral("txtBban"), Frame4, 30);
    ImpostaContinuazione(txtIban, txtBban);  // a whole IBAN fills both
    cmdCalcolaBBAN = pulsante(QStringLiteral("cmdCalcolaBBAN"), QStringLiteral("Calcola"), Frame4);
    txtNumeroListino = testo(QStringLiteral("txtNumeroListino"), Frame4, 2);
    txtDescrizioneListino = sola(QStringLiteral("txtDescrizioneListino"), Frame4);
    txtCodiceValuta = testo(QStringLiteral("txtCodiceValuta"), Frame4, 2);
    txtDescrizioneValuta = sola(QStringLiteral("txtDescrizioneValuta"), Frame4);
    txtSconto = testo(QStringLiteral("txtSconto"), Frame4, 6);
    txtSconto2 = testo(QStringLiteral("txtSconto2"), Frame4, 6);
    txtScontoArticolo = testo(QStringLiteral("txtScontoArticolo"), Frame4, 6);
    txtScontoArticolo2 = testo(QStringLiteral("txtScontoArticolo2"), Frame4, 6);
    txtSaldo = new ValutaBox(Frame4);
    txtSaldo->setObjectName(QStringLiteral("txtSaldo"));
    txtFido = new ValutaBox(Frame4);
    txtFido->setObjectName(QStringLiteral("txtFido"));
    txtCodAgente = testo(QStringLiteral("txtCodAgente"), Frame4, 6);
    txtRagAgente = sola(QStringLiteral("txtRagAgente"), Frame4);
    lblSubAgente = etichetta(QStringLiteral("lblSubAgente"), QStringLiteral("Cod. subagente"), Frame4);
    txtCodSubagente = testo(QStringLiteral("txtCodSubagente"), Frame4, 6);
    txtRagSubagente = sola(QStringLiteral("txtRagSubagente"), Frame4);
    txtScaglioneProvvigioni = testo(QStringLiteral("txtScaglioneProvvigioni"), Frame4, 1);
    lblScaglioneSubAgente = etichetta(QStringLiteral("lblScaglioneSubAgente"), QStringLiteral("Scaglione subag."), Frame4);
    txtScaglioneSubagente = testo(QStringLiteral("txtScaglioneSubagente"), Frame4, 1);
    txtCodiceBancaAz = testo(QStringLiteral("txtCodiceBancaAz"), Frame4, 5);
    txtCodiceAgenziaAz = testo(QStringLiteral("txtCodiceAgenziaAz"), Frame4, 5);
    txtDesBancaAz = sola(QStringLiteral("txtDesBancaAz"), Frame4);
    chkProvvigioniRicavo = Casella(QStringLiteral("chkProvvigioniRicavo"), QStringLiteral("Calcolo provv. su ricavo meno costo acq."), Frame4);
    chkAddebitoSpese = Casella(QStringLiteral("chkAddebitoSpese"), QStringLiteral("Addeb. spese d'incasso"), Frame4);
    chkAddebitoBolli = Casella(QStringLiteral("chkAddebitoBolli"), QStringLiteral("Addeb. bolli in fattura"), Frame4);
    chkScorporoIva = Casella(QStringLiteral("chkScorporoIva"), QStringLiteral("Scorporo IVA fine fattura"), Frame4);
    chkGesUltimiPrezzi = Casella(QStringLiteral("chkGesUltimiPrezzi"), QStringLiteral("Gestione ultimi prezzi di vendita"), Frame4);
    chkProUltimiPrezzi = Casella(QStringLiteral("chkProUltimiPrezzi"), QStringLiteral("Proposta ultimi prezzi di vendita"), Frame4);
    riga(Frame4, 0, {etichetta(QStringLiteral("lblCodicePagamento"), QStringLiteral("Codice pagam."), Frame4), txtCodicePagamento, txtDesPagamento});
    riga(Frame4, 1, {etichetta(QStringLiteral("lblMesiEsclusi"), QStringLiteral("Mesi esclusi"), Frame4), txt1MeseEs, txtDes1MeseEs, txt2MeseEs, txtDes2MeseEs});
    riga(Frame4, 2, {lblGiornoAl, txtGiornoAl});
    riga(Frame4, 3, {etichetta(QStringLiteral("lblBancadappoggio"), QStringLiteral("Banca di appoggio"), Frame4), txtCodiceBanca, txtDescrizioneBanca, txtAbi});
    riga(Frame4, 4, {nullptr, txtCodiceAgenzia, txtDescrizioneAgenzia, txtCab});
    riga(Frame4, 5, {etichetta(QStringLiteral("lblNumeroCC"), QStringLiteral("Numero C/C"), Frame4), txtNumeroCC, cmdCalcolaBBAN});
    riga(Frame4, 6, {etichetta(QStringLiteral("lblIban"), QStringLiteral("IBAN"), Frame4), txtIban,
                     etichetta(QStringLiteral("lblBban"), QStringLiteral("+ BBAN"), Frame4), txtBban});
    riga(Frame4, 7, {etichetta(QStringLiteral("lblNumListino"), QStringLiteral("Listino"), Frame4), txtNumeroListino, txtDescrizioneListino});
    riga(Frame4, 8, {etichetta(QStringLiteral("lblValuta"), QStringLiteral("Valuta"), Frame4), txtCodiceValuta, txtDescrizioneValuta});
    riga(Frame4, 9, {etichetta(QStringLiteral("lblSconto"), QStringLiteral("Sconto cliente"), Frame4), txtSconto, txtSconto2});
    riga(Frame4, 10, {etichetta(QStringLiteral("lblScontoArticolo"), QStringLiteral("Sconti su listino"), Frame4), txtScontoArticolo, txtScontoArticolo2});
    riga(Frame4, 11, {etichetta(QStringLiteral("lblSaldo"), QStringLiteral("Saldo scadenze"), Frame4), txtSaldo,
                      etichetta(QStringLiteral("lblFido"), QStringLiteral("Fido"), Frame4), txtFido});
    riga(Frame4, 12, {etichetta(QStringLiteral("lblCodAgente"), QStringLiteral("Codice agente"), Frame4), txtCodAgente, txtRagAgente});
    riga(Frame4, 13, {lblSubAgente, txtCodSubagente, txtRagSubagente});
    riga(Frame4, 14, {etichetta(QStringLiteral("lblScaglione"), QStringLiteral("Scaglione provv."), Frame4), txtScaglioneProvvigioni,
                      lblScaglioneSubAgente, txtScaglioneSubagente});
    riga(Frame4, 15, {etichetta(QStringLiteral("lblBancaAz"), QStringLiteral("Banca az. comun."), Frame4), txtCodiceBancaAz,
                      txtCodiceAgenziaAz, txtDesBancaAz});
    // Row 16 follows the last row filled by riga, which is 15. A new field row has to push both
    // rows of check boxes down, or they would share a cell with it.
    caselle(Frame4, 16, {chkProvvigioniRicavo, chkAddebitoSpese, chkAddebitoBolli});
    caselle(Frame4, 17, {chkScorporoIva, chkGesUltimiPrezzi, chkProUltimiPrezzi});
    // Spans rows 0 to 2 beside Frame3 and Frame2, so their heights don't have to add up to that of
    // this tall group.
    pagine[1]->addWidget(Frame4, 0, 1, 3, 1);

    // Transport.
    Frame5 = cornice(QStringLiteral("Frame5"), QStringLiteral("Dati trasporto"), tabSchede->widget(2));
    txtCodAspettoBeni = testo(QStringLiteral("txtCodAspettoBeni"), Frame5, 2);
    txtDesAspettoBeni = sola(QStringLiteral("txtDesAspettoBeni"), Frame5);
    txtCodPorto = testo(QStringLiteral("txtCodPorto"), Frame5, 2);
    txtDesPorto = sola(QStringLiteral("txtDesPorto"), Frame5);
    txtCodMezzo = testo(QStringLiteral("txtCodMezzo"), Frame5, 2);
    txtDesMezzo = sola(QStringLiteral("txtDesMezzo"), Frame5);
    txtFlagMezzo = sola(QStringLiteral("txtFlagMezzo"), Frame5);
    txtCodVettore = testo(QStringLiteral("txtCodVettore"), Frame5, 6);
    txtRagVettore = sola(QStringLiteral("txtRagVettore"), Frame5);
    chkFattRiepilogativa = Casella(QStringLiteral("chkFattRiepilogativa"), QStringLiteral("Fatturazione riepilog."), Frame5);
    chkPrezziDDT = Casella(QStringLiteral("chkPrezziDDT"), QStringLiteral("Stampa prezzi in D.d.T."), Frame5);
    chkNoCodiciDocVe = Casella(QStringLiteral("chkNoCodiciDocVe"), QStringLiteral("No stampa cod.art. Doc."), Frame5);
    riga(Frame5, 0, {etichetta(QStringLiteral("lblAspettoBeni"), QStringLiteral("Aspetto beni"), Frame5), txtCodAspettoBeni, txtDesAspettoBeni});
    riga(Frame5, 1, {etichetta(QStringLiteral("lblPorto"), QStringLiteral("Porto"), Frame5), txtCodPorto, txtDesPorto});
    riga(Frame5, 2, {etichetta(QStringLiteral("lblMezzoTrasporto"), QStringLiteral("Mezzo trasp."), Frame5), txtCodMezzo, txtDesMezzo, txtFlagMezzo});
    riga(Frame5, 3, {etichetta(QStringLiteral("lblVettore"), QStringLiteral("Vettore"), Frame5), txtCodVettore, txtRagVettore});
    caselle(Frame5, 4, {chkFattRiepilogativa, chkPrezziDDT, chkNoCodiciDocVe});
    pagine[2]->addWidget(Frame5, 0, 0);

    // Notes.
    Frame6 = cornice(QStringLiteral("Frame6"), QString(), tabSchede->widget(2));
    txtNoteDocVen = testo(QStringLiteral("txtNoteDocVen"), Frame6, 50);
    txtNote = new QPlainTextEdit(Frame6);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    txtNote2 = new QPlainTextEdit(Frame6);
    txtNote2->setObjectName(QStringLiteral("txtNote2"));
    // The scroll bar is always shown, so the width available to the text doesn't change when a
    // note grows past the fixed height.
    for (QPlainTextEdit* n : {txtNote, txtNote2}) {
        n->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        n->setFixedHeight(60);
    }
    riga(Frame6, 0, {etichetta(QStringLiteral("lblNoteDocVen"), QStringLiteral("Note su doc.  vend."), Frame6), txtNoteDocVen});
    riga(Frame6, 1, {etichetta(QStringLiteral("lblNote"), QStringLiteral("Note per operatore"), Frame6), txtNote});
    riga(Frame6, 2, {etichetta(QStringLiteral("lblNote2"), QStringLiteral("Note interne"), Frame6), txtNote2});
    pagine[2]->addWidget(Frame6, 0, 1);

    // Free fields.
    Frame9 = cornice(QStringLiteral("Frame9"), QString(), tabSchede->widget(3));
    // The first free field sits in the key group as txtLibero1, so this array starts from the
    // second: index 0 shows "Libero 2" and index 8 shows "Libero 10". LoadControlli sets the same
    // default captions and must keep the same offset of 2.
    for (int i = 0; i < 9; ++i) {
        lblLibero[i] = etichetta(QStringLiteral("lblLibero(%1)").arg(i), QStringLiteral("Libero %1").arg(i + 2), Frame9);
        txtLibero[i] = testo(QStringLiteral("txtLibero(%1)").arg(i), Frame9, 50);
        riga(Frame9, i, {lblLibero[i], txtLibero[i]});
    }
    pagine[3]->addWidget(Frame9, 0, 0);

    // Balances.
    Frame8 = cornice(QStringLiteral("Frame8"), QString(), tabSchede->widget(3));
    // Three columns: the period, the progressive movements, the two totals.
    const char* const righe[] = {"Saldo iniziale", "Dare", "Avere"};
    griglia(Frame8)->addWidget(etichetta(QStringLiteral("lblPeriodo"), QStringLiteral("PERIODO"), Frame8), 0, 1);
    griglia(Frame8)->addWidget(etichetta(QStringLiteral("lblProgressivo"), QStringLiteral("PROGRESSIVO"), Frame8), 0, 3);
    // The eight amounts are held by position: 0 to 2 are the period, 3 to 5 the progressive
    // movements, 6 the opening balance and 7 the current one. Each has its mark at the same index
    // in txtDA.
    for (int i = 0; i < 8; ++i) {
        txtImporto[i] = new ValutaBox(Frame8);
        txtImporto[i]->setObjectName(QStringLiteral("txtImporto(%1)").arg(i));
        txtImporto[i]->setMinimumWidth(110);
        txtDA[i] = sola(QStringLiteral("txtDA(%1)").arg(i), Frame8);
        ImpostaMaxLength(txtDA[i], 1);
        txtDA[i]->setFixedWidth(22);
        // Both columns repeat the marks I, D, A every three elements: index 4 gives 4 % 3 = 1 and
        // so D. Elements 6 and 7 are left blank here because the side of a total isn't fixed.
        if (i < 6) txtDA[i]->setText(i % 3 == 0 ? QStringLiteral("I") : i % 3 == 1 ? QStringLiteral("D") : QStringLiteral("A"));
    }
    // Each row takes one amount from the period and the one three places on from the progressive:
    // with r = 1, grid row 2 shows "Dare" with amount 1 in column 1 and amount 4 in column 3. Row
    // 0 holds the headings, hence r + 1.
    for (int r = 0; r < 3; ++r) {
        griglia(Frame8)->addWidget(etichetta(QStringLiteral("lblSaldi(%1)").arg(r), QString::fromUtf8(righe[r]), Frame8), r + 1, 0);
        griglia(Frame8)->addWidget(txtImporto[r], r + 1, 1);
        griglia(Frame8)->addWidget(txtDA[r], r + 1, 2);
        griglia(Frame8)->addWidget(txtImporto[r + 3], r + 1, 3);
        griglia(Frame8)->addWidget(txtDA[r + 3], r + 1, 4);
    }
    griglia(Frame8)->addWidget(etichetta(QStringLiteral("lblSaldoIniziale"), QStringLiteral("SALDO INIZIALE"), Frame8), 4, 0);
    griglia(Frame8)->addWidget(txtImporto[6], 4, 1);
    griglia(Frame8)->addWidget(txtDA[6], 4, 2);
    griglia(Frame8)->addWidget(etichetta(QStringLiteral("lblSaldoAttuale"), QStringLiteral("SALDO ATTUALE"), Frame8), 5, 0);
    griglia(Frame8)->addWidget(txtImporto[7], 5, 1);
    griglia(Frame8)->addWidget(txtDA[7], 5, 2);
    chkVariaSaldi = Casella(QStringLiteral("chkVariaSaldi"), QStringLiteral("Varia saldi"), Frame8);
    // Covers columns 3 and 4, the amount and mark columns of the progressive, next to the opening
    // balance.
    griglia(Frame8)->addWidget(chkVariaSaldi, 4, 3, 1, 2);
    pagine[3]->addWidget(Frame8, 0, 1);

    // Each page keeps its groups at their natural height, at the top.
    // (beside a tall group, the empty row under the others takes the rest).
    for (QGridLayout* p : pagine) {
        for (int i = 0; i < p->count(); ++i) p->itemAt(i)->setAlignment(Qt::AlignTop);
        // The first two pages have two columns and a group spanning three rows, so row 2 gets the
        // stretch. The last two pages have one row only: rowCount() is 1 and the stretch goes to
        // row 1, an empty row below the groups.
        p->setRowStretch(p->columnCount() > 1 && p->rowCount() > 2 ? 2 : p->rowCount(), 1);
        p->setColumnStretch(p->columnCount(), 1);
    }
    // Takes the height left under the tab strip, so the key group and the pages stay at the top
    // when the window is taller than its content.
    sfondo->addStretch(1);

    // Designed read-only: the totals and their marks; the balance amounts until "Varia saldi".
    for (int i = 0; i < 8; ++i) txtImporto[i]->setEnabled(false);
    // The casts give the list a single element type: it mixes line edits and labels, and the
    // compiler can't deduce a common one. The two subagent labels are greyed along with their
    // fields.
    for (QWidget* w : {static_cast<QWidget*>(txt2MeseEs), static_cast<QWidget*>(txtGiornoAl),
                       static_cast<QWidget*>(txtCodSubagente), static_cast<QWidget*>(txtScaglioneSubagente),
                       static_cast<QWidget*>(lblSubAgente), static_cast<QWidget*>(lblScaglioneSubAgente)})
        w->setEnabled(false);

    // Done once every group is in place, because the size is computed from the content of the
    // layouts.
    s->adjustSize();

    // The tools of this window beyond the standard ones.
    Strumento(QStringLiteral("mnuGuidaInLinea"))->setVisible(false);
    // The window's own tools go on the band that holds mnuRitorno, so they appear together with
    // the standard ones.
    ActiveBarBand* banda = Strumento(QStringLiteral("mnuRitorno"))->band();
    // The tool names given here are the ones StrumentoFinestra compares with; a name changed on
    // one side only leaves the tool without effect.
    ActiveBarTool* pulisci = banda->addTool(QStringLiteral("mnuPulisci"), QStringLiteral("Pu&lisci"),
                                            QStringLiteral("Pulisci la maschera senza salvare le modifiche"));
    pulisci->setDescription(QStringLiteral("Pulisci la maschera senza salvare le modifiche"));
    // The popup band comes first because the mnuStampa tool below refers to it by name.
    acbControlli->addBand(QStringLiteral("popStampa"), QStringLiteral("Stampa"), BandType::Popup);
    ActiveBarBand* popStampa = acbControlli->Band(QStringLiteral("popStampa"));
    // The print windows belong to the listing prints: usable when they are in the build.
    popStampa->addTool(QStringLiteral("mnuStampaAnagrafica"), QStringLiteral("Stampa anagrafica"))
        ->setEnabled(FormRegistry::Exists(QStringLiteral("frmStampaAnagCliFor")));
    popStampa->addTool(QStringLiteral("mnuStampaContabile"), QStringLiteral("Stampa contabile"))
        ->setEnabled(FormRegistry::Exists(QStringLiteral("frmStampaClientiFornitori")));
    ActiveBarTool* stampa =
        banda->addTool(QStringLiteral("mnuStampa"), QStringLiteral("&Stampa"), QStringLiteral("Stampa"), QStringLiteral("popStampa"));
    stampa->setDescription(QStringLiteral("Stampa"));
    // Called after the last tool has been added, so the bar it receives already contains this
    // window's own commands.
    mrc::ImpostaScorciatoieTastiera(acbControlli);
}

// ---- Archive and set-up ----

void frmClientiFornitori::SetProperty_ClienteFornitore(const QString& valore) {
    // Only an exact "F" selects the suppliers. Any other value, including an empty one or a
    // lower-case "f", gives "C", so m_archivio holds one of two values after this call and the
    // comparisons with "F" elsewhere are enough.
    m_archivio = valore == QLatin1String("F") ? QStringLiteral("F") : QStringLiteral("C");
    lblCod->setText(m_archivio == QLatin1String("F") ? QStringLiteral("Codice fornitore") : QStringLiteral("Codice cliente"));
    lblSottoconto[1]->setText(m_archivio == QLatin1String("F") ? QStringLiteral("C/costi") : QStringLiteral("C/ricavi"));
    // On a window already shown only the indicator and the labels change.
    if (!isVisible()) impostaArchivio();
}

// m_caption has to be set before LoadControlli, which builds the names of the stored captions from
// it. With the order reversed the customers' window would read the captions of the archive shown
// before.
void frmClientiFornitori::impostaArchivio() {
    m_caption = m_archivio == QLatin1String("F") ? QStringLiteral("Fornitori") : QStringLiteral("Clienti");
    setWindowTitle(m_caption);
    txtUltimoCodice->setText(vb::AsText(m_cliFor->GetMaxCodice(Variant(m_archivio))));
    // The carrier mark is offered for suppliers only.
    chkFlagVettore->setVisible(m_archivio == QLatin1String("F"));
    LoadControlli();
}

// Each combo is cleared before it is filled, so a second call doesn't double its entries. A failed
// parameter check only shows its message, and the window still opens. DatiModificati is reset
// after everything else, because filling and clearing the fields must not look like edits.
void frmClientiFornitori::Init_Controlli() {
    cmbTipoSoggetto->clear();
    cmbTipoSoggetto->addItems(kTipoSoggetto);
    cmbTipoSoggetto->setCurrentIndex(0);
    cmbModalitaCorrisp->clear();
    cmbModalitaCorrisp->addItems(kModalitaCorrisp);
    cmbModalitaCorrisp->setCurrentIndex(0);
    cmbTipoSoggettoFE->clear();
    cmbTipoSoggettoFE->addItems(kTipoSoggettoFE);
    cmbTipoSoggettoFE->setCurrentIndex(0);
    Carica_Parametri_Cli_For();
    impostaArchivio();
    Azzera_Campi();
    DatiModificati = false;
}

// Fills both group arrays, which GetTipoSottoconto later passes to the service. On failure the
// hourglass is turned off first, so the user answers the message with a normal pointer.
bool frmClientiFornitori::Carica_Parametri_Cli_For() {
    if (m_parametri->GetGruppiContiCliFor(m_gruppiClienti, m_gruppiFornitori)) return true;
    ui().SetHourglass(false);
    Beep();
    MsgBox(QStringLiteral("Mancano i dati nell'archivio Parametri Azienda."), vbExclamation, windowTitle());
    return false;
}

QString frmClientiFornitori::GetTipoSottoconto(const QString& sottoconto) const {
    // The service counts the groups from element 1.
    auto gruppi = [](const std::array<Variant, 5>& g) {
        // Starts with one empty element to take up index 0, then appends the five groups. The
        // vector has six elements, and g[0] ends up at index 1 and g[4] at index 5.
        std::vector<Variant> v(1);
        v.insert(v.end(), g.begin(), g.end());
        return v;
    };
    return vb::AsText(
        m_cliFor->GetTipoSottoconto(Variant(sottoconto), gruppi(m_gruppiClienti), gruppi(m_gruppiFornitori)));
}

// ---- Free-field captions ----

QString frmClientiFornitori::nomeLibero(int indice) const {
    // Always under the archive's own caption, whatever the window's title shows.
    return (indice == 9 ? QStringLiteral("Libero1 ") : QStringLiteral("Libero ")) + QString::number(indice) +
           QLatin1Char(' ') + m_caption;
}

// Works in two passes: first the default captions, then the stored ones, with the current label
// text passed as the fallback. The stored names combine an index and the archive, for example
// "Libero 0 Clienti" for the label that shows "Libero 2", so the two archives keep separate
// captions.
void frmClientiFornitori::LoadControlli() {
    // A name never stored shows the designed caption, not another archive's.
    lblLibero1->setText(QStringLiteral("Libero"));
    for (int i = 0; i < 9; ++i) lblLibero[i]->setText(QStringLiteral("Libero %1").arg(i + 2));
    // The label in the key group uses index 9, after the 0 to 8 of the array, and its stored name
    // is "Libero1 9 Clienti" for customers.
    lblLibero1->setText(vb::AsText(m_riferimenti->GetRiferimentoStandard(Variant(nomeLibero(9)), Variant(lblLibero1->text()))));
    for (int i = 0; i < 9; ++i)
        lblLibero[i]->setText(
            vb::AsText(m_riferimenti->GetRiferimentoStandard(Variant(nomeLibero(i)), Variant(lblLibero[i]->text()))));
}

// Writes all ten captions under the names LoadControlli reads, whether or not they were changed.
// The indices must stay the same in both methods, or a caption would come back on another field.
void frmClientiFornitori::SaveControlli() {
    m_riferimenti->SetRiferimentoStandard(Variant(nomeLibero(9)), Variant(lblLibero1->text()));
    for (int i = 0; i < 9; ++i)
        m_riferimenti->SetRiferimentoStandard(Variant(nomeLibero(i)), Variant(lblLibero[i]->text()));
}

// ---- Key ----

bool frmClientiFornitori::ChiaveVuota() const {
    // The code is compared as a number, so "000000" counts as an empty key just like a blank
    // field.
    return mcr::ConvertiInCurrency(Variant(txtCodiceCliente->text().trimmed())) == Currency();
}

void frmClientiFornitori::ValidaChiave(bool& Cancel) {
    // Leaving the key field is never refused: a wrong entry is turned into an empty key by
    // PreparaChiave and handled as such.
    Cancel = false;
    PreparaChiave();
}

void frmClientiFornitori::PreparaChiave() {
    // Only digits make a code: anything else is no code (the key counts as empty).
    const QString t = txtCodiceCliente->text().trimmed();
    // For example " 12 " loses its spaces and is formatted as a code, while "12A" becomes an empty
    // string.
    const QString codice = mcr::SoloCifre(t) ? mcr::FormattaCodiceAnagrafico(Variant(t)) : QString();
    // Written back only when it differs, because setText moves the cursor to the end and drops the
    // undo history even if the text is the same.
    if (codice != txtCodiceCliente->text()) txtCodiceCliente->setText(codice);
}

void frmClientiFornitori::ModoChiaveImpostato() {
    // While the key is being entered there is no record on screen to clear, so the tool is off.
    // The null test allows for a bar that doesn't have it.
    if (ActiveBarTool* t = Strumento(QStringLiteral("mnuPulisci"))) t->setEnabled(false);
}

Variant frmClientiFornitori::ListaF4(const QString& testo) {
    // The list takes this flag by address. It is a local set to true at each call, so the next
    // search starts from the same value whatever the list does with it.
    bool conFiltri = true;
    return Variant(ListeF4().F4_Anagrafiche(testo, m_archivio, &conFiltri));
}

// Besides answering, this refreshes the last code shown, but only when the record is found. Code
// that needs the answer without touching the display should ask the service directly, as
// RipristinaRicarica does.
bool frmClientiFornitori::EsisteCodice(const QString& codice) {
    const bool esiste = m_cliFor->ExistClienteFornitore(Variant(m_archivio), Variant(codice));
    // The proposal of the next code is read again.
    if (esiste) txtUltimoCodice->setText(vb::AsText(m_cliFor->GetMaxCodice(Variant(m_archivio))));
    return esiste;
}

// The code just saved may be the highest: the last code shown is read again.
void frmClientiFornitori::RecordSalvato() {
    txtUltimoCodice->setText(vb::AsText(m_cliFor->GetMaxCodice(Variant(m_archivio))));
}

// Looks up the code that is in the key field at this moment: a record typed in but not yet saved
// gives false.
bool frmClientiFornitori::RipristinaRicarica() {
    return m_cliFor->ExistClienteFornitore(Variant(m_archivio), Variant(txtCodiceCliente->text()));
}

void frmClientiFornitori::CancellaRecord(const QString& codice) {
    // Archive and code identify a record together; the code alone doesn't say whether it is a
    // customer or a supplier.
    m_cliFor->CancellaRecord(Variant(m_archivio), Variant(codice));
}

// codice is both the starting point and the result. The service works on a copy, and the caller's
// value is replaced only when a neighbour is found, so at either end of the archive it stays as it
// was.
bool frmClientiFornitori::RecordVicino(QString& codice, bool successivo) {
    Variant c(codice);
    const bool trovato = successivo ? m_cliFor->RecordSuccessivo(Variant(m_archivio), c)
                                    : m_cliFor->RecordPrecedente(Variant(m_archivio), c);
    if (trovato) codice = vb::AsText(c);
    return trovato;
}

void frmClientiFornitori::TastoChiave(int& KeyCode, int Shift) {
    // Only a plain F3 counts; with Shift, Ctrl or Alt the key is left alone. The test on the
    // button keeps the shortcut from working when the button itself couldn't be pressed.
    if (KeyCode != vbkey::vbKeyF3 || Shift != 0 || !cmdGenera->isEnabled()) return;
    // Zero tells the caller that the key has been used up. It is set before the click handler,
    // which may show a message and move the focus.
    KeyCode = 0;
    cmdGenera_Click();
}

// Proposes the highest code plus one and puts it in the key field; nothing is stored by this
// method. The last code shown is refreshed even when the numbering turns out to be full.
void frmClientiFornitori::cmdGenera_Click() {
    // The highest code is read again at every click: another workstation may have added one.
    const QString massimo = vb::AsText(m_cliFor->GetMaxCodice(Variant(m_archivio)));
    txtUltimoCodice->setText(massimo);
    // The sum is done on a number, not on the formatted text. A highest code of 999998 gives
    // 999999, which is accepted; 999999 gives 1000000, which no longer fits in the six characters
    // of the key, so the method stops and the key keeps its text.
    const double prossimo = mcr::ConvertiInDouble(Variant(massimo)) + 1;
    if (prossimo > 999999) {
        Beep();
        MsgBox(QStringLiteral("Numerazione clienti/fornitori esaurita."), vbExclamation, windowTitle());
        return;
    }
    txtCodiceCliente->setText(mcr::FormattaCodiceAnagrafico(Variant(prossimo)));
    // The key is complete at this point, so the cursor goes straight to the name, the first field
    // to fill in for a new record.
    eventi()->FocusDaCodice(txtRagioneSociale);
}

// ---- Tools ----

void frmClientiFornitori::StrumentoFinestra(const QString& nome) {
    // Receives the name of the tool chosen. mnuStampa has no branch because it only opens its
    // popup, and a name not listed here does nothing.
    if (nome == QLatin1String("mnuPulisci")) PulisciVideata();
    else if (nome == QLatin1String("mnuStampaAnagrafica")) StampaAnagrafica();
    else if (nome == QLatin1String("mnuStampaContabile")) StampaContabile();
}

// A print dialog of the listings, on the archive this window shows: a new
// instance, modal, released when it closes.
void frmClientiFornitori::ApriStampa(const QString& finestra, const QString& opzioneFornitori) {
    // Declared outside the inner block so the dialog outlives the hourglass and is destroyed when
    // the method returns.
    std::unique_ptr<QWidget> f;
    {
        // The hourglass lasts as long as this block, that is while the dialog is being built. It
        // must be gone before the dialog is shown, since a modal window would otherwise keep it on
        // screen until closed.
        Clessidra cl;
        f.reset(FormRegistry::Create(finestra));
    }
    // A name that can't be created gives a null pointer, and the command then ends without a
    // message. The tools for such windows are already disabled in costruisci.
    if (!f) return;
    // The dialog is set from outside, through the object name of its radio button. For customers
    // nothing is touched and the dialog's own initial choice stands; if no button has that name,
    // the same happens for suppliers.
    if (m_archivio == QLatin1String("F"))
        if (auto* o = f->findChild<QRadioButton*>(opzioneFornitori)) o->setChecked(true);
    // Has to return only once the dialog is closed, because f deletes it right after. For the same
    // reason the dialog must not delete itself on closing (Qt::WA_DeleteOnClose).
    mrc::MostraModale(f.get());
}

void frmClientiFornitori::StampaContabile() {
    // The second string must match an object name inside the dialog; the index in brackets is part
    // of that name, as in the arrays of this window.
    ApriStampa(QStringLiteral("frmStampaClientiFornitori"), QStringLiteral("optControparte(1)"));
}

void frmClientiFornitori::StampaAnagrafica() {
    ApriStampa(QStringLiteral("frmStampaAnagCliFor"), QStringLiteral("optFornitori"));
}

void frmClientiFornitori::PulisciVideata() {
    // The question is asked only if there are changes to lose. Any answer other than Yes leaves
    // the fields, the key and the modified state as they are.
    if (DatiModificati) {
        Beep();
        if (MsgBox(QStringLiteral("I dati sono stati modificati.") + QChar(13) +
                       QStringLiteral("Vuoi pulire la videata senza salvare?"),
                   vbYesNo + vbQuestion, windowTitle()) != vbYes)
            return;
    }
    ui().SetHourglass(true);
    Azzera_Campi();
    // Enabled before it is focused, because Qt gives no keyboard focus to a disabled widget.
    mfc::AbilitaControllo(txtCodiceCliente);
    mfc::ImpostaFocus(txtCodiceCliente);
    ui().SetHourglass(false);
    // Reset at the end, since emptying the fields may itself mark the data as modified, and the
    // next command would then ask about changes the user never made.
    DatiModificati = false;
}

void frmClientiFornitori::closeEvent(QCloseEvent* e) {
    // The base form decides first whether the window may close. If it refuses, the method stops
    // here: the combos stay blocked against the wheel and no caption is written, because the
    // window goes on being used.
    FormAnagrafica::closeEvent(e);
    if (!e->isAccepted()) return;
    for (QComboBox* c : {cmbModalitaCorrisp, cmbTipoSoggetto, cmbTipoSoggettoFE}) modMouseWheelBlocker::SbloccaRotellina(c);
    // Writing the captions goes through the database and can throw. The exception is caught here
    // because Qt doesn't support exceptions leaving an event handler.
    try {
        SaveControlli();
    } catch (const std::exception&) {
        // The captions are a convenience: closing goes on.
    }
}

} // namespace ravo::client
