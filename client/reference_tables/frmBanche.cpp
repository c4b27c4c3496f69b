/*
 * Edits a bank and its branches as one unit, with the branches held in a grid until the bank is
 * saved. CaricaRecord fills the fields and the grid, ApriAgenzia and the delete button work on the
 * grid alone, and Salva_Record replaces the stored branches with the grid's rows. Bank and
 * branches share one table, where the bank's own row is the one with an empty branch code. The
 * order of the grid columns is shared by Init_Griglie, CaricaRecord, ApriAgenzia and Salva_Record,
 * so it can only change in all four together.
 */
#include "frmBanche.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "fields/FormEvents.h"
#include "fields/RigheGriglia.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "frmAgenzia.h"
#include "inputs/GroupBox.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QUrl>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace rg = RigheGriglia;

namespace {

const QString kTabella = QStringLiteral("Banche Clienti");
// The look-up page when the settings give none.
const QString kPaginaAbiCab = QStringLiteral("https://www.abicab.it/trova-abi-cab.php");

QString Testo(QLineEdit* e) { return mcr::ConvertiInStringa(Variant(e->text())); }

} // namespace

frmBanche::frmBanche(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmBanche"), QStringLiteral("Banche"), parent),
      m_banche(std::make_unique<clsBanche>()) {
    m_banche->cn = Connessione();
    sfondoInoltraFocus = false;
    adattaLarghezza = true;
    adattaAltezza = true;
    QWidget* s = superficie();

    Frame1 = new GroupBox(s);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Posiziona(Frame1, 120, 60, 7875, 4380);
    lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Codice banca"), Frame1);
    Posiziona(lblCod, 120, 300);
    txtCodiceBanca = CampoTesto(QStringLiteral("txtCodiceBanca"), Frame1, 5);
    Posiziona(txtCodiceBanca, 1500, 240, 735, 315);
    txtDescrizioneBanca = CampoTesto(QStringLiteral("txtDescrizioneBanca"), Frame1, 15);
    txtDescrizioneBanca->setToolTip(QStringLiteral("Inserire la descrizione della banca (concisa)"));
    Posiziona(txtDescrizioneBanca, 2280, 240, 3135, 315);
    lblABI = Etichetta(QStringLiteral("lblABI"), QStringLiteral("Codice ABI"), Frame1);
    Posiziona(lblABI, 120, 720);
    txtAbi = CampoTesto(QStringLiteral("txtAbi"), Frame1, 5);
    txtAbi->setToolTip(QStringLiteral("Inserire il codice ABI della banca"));
    Posiziona(txtAbi, 1500, 660, 735, 315);
    Label1 = Etichetta(QStringLiteral("Label1"), QStringLiteral("Agenzie"), Frame1);
    Posiziona(Label1, 120, 1140);
    vsAgenzie = new FlexGrid(Frame1);
    vsAgenzie->setObjectName(QStringLiteral("vsAgenzie"));
    Posiziona(vsAgenzie, 120, 1440, 7635, 2775);
    // The shared grid helper creates the three buttons. The pointers are copied into members
    // because the tab order and the click handlers below need them.
    const rg::Pulsanti p = rg::CreaPulsanti(Frame1);
    cmdIns = p.cmdIns;
    cmdVar = p.cmdVar;
    cmdCanc = p.cmdCanc;
    Posiziona(cmdIns, 5700, 1080, 615, 315);
    Posiziona(cmdVar, 6360, 1080, 615, 315);
    Posiziona(cmdCanc, 7020, 1080, 615, 315);
    DimensioneSuperficie(8115, 4560);
    // Qt builds the tab order from pairs, so each call starts from the widget that ended the one
    // before it.
    setTabOrder(txtCodiceBanca, txtDescrizioneBanca);
    setTabOrder(txtDescrizioneBanca, txtAbi);
    setTabOrder(txtAbi, vsAgenzie);
    setTabOrder(vsAgenzie, cmdIns);
    setTabOrder(cmdIns, cmdVar);
    setTabOrder(cmdVar, cmdCanc);

    // The web look-up after a separator; the window hands no code back.
    ActiveBarBand* banda = Strumento(QStringLiteral("mnuRitorno"))->band();
    Strumento(QStringLiteral("mnuRitorno"))->setVisible(false);
    banda->addSeparator();
    // StrumentoFinestra compares this tool name to open the page, so the two must stay equal.
    banda->addTool(QStringLiteral("mnuWeb"), QStringLiteral("Ricerca sul Web"), QStringLiteral("Ricerca sul Web"));

    Init_Griglie();
    Inizializza(txtCodiceBanca, txtDescrizioneBanca, lblCod, QStringLiteral(" Codice banca. F4 = Lista delle banche inserite"),
                QStringLiteral(" Digitare la descrizione della banca."));
    CampoDati(txtAbi, QStringLiteral(" Digitare il codice ABI."));
    eventi()->onKeyPress(txtAbi, [this](int& k) { mfc::KeyPressSoloCifre(txtAbi, k); });
    // Leaving the field only puts the code in shape and never refuses it. A missing ABI is caught
    // at saving time by Verifica_campi_obbligatori.
    eventi()->onValidate(txtAbi, [this](bool& Cancel) {
        Cancel = false;
        const QString abi = mcr::FormattaCodiceAbiCab(Variant(txtAbi->text()));
        if (abi != txtAbi->text()) txtAbi->setText(abi);
    });
    // Text written while the field is disabled does not count as a change made by the user.
    connect(txtAbi, &QLineEdit::textChanged, this, [this] {
        if (txtAbi->isEnabled()) DatiModificati = true;
    });

    const struct {
        QPushButton* b;
        const char* hint;
    } pulsanti[] = {{cmdIns, " Premere per aggiungere un nuovo CAB."},
                    {cmdVar, " Premere per modificare il CAB selezionato."},
                    {cmdCanc, " Premere per cancellare il CAB selezionato."}};
    for (const auto& p : pulsanti) {
        const QString hint = QString::fromUtf8(p.hint);
        // The hint is captured by value, because the handler outlives both the loop variable and
        // the local table.
        eventi()->onGotFocus(p.b, [this, hint] { MsgBar(hint); });
    }
    connect(cmdIns, &QPushButton::clicked, this, [this] { ApriAgenzia(true); });
    connect(cmdVar, &QPushButton::clicked, this, [this] { ApriAgenzia(false); });
    connect(vsAgenzie, &FlexGrid::GridDblClick, this, [this] { ApriAgenzia(false); });
    // Enter in the grid takes the same path as a double click and opens the selected branch for a
    // change.
    vsAgenzie->setInvioComeDoppioClic(true);
    connect(cmdCanc, &QPushButton::clicked, this, [this] {
        // The row leaves only the grid here. The stored branch disappears when the bank is saved.
        DatiModificati = true;
        rg::RimuoviRiga(vsAgenzie);
    });
}

frmBanche::~frmBanche() = default;

// Columns 0 to 5 are branch code, description, CAB, BIC and the two free texts. Salva_Record reads
// cells by these numbers, and CaricaRighe and the dialog fields follow the same order, so a column
// moved only here would send values to the wrong place.
void frmBanche::Init_Griglie() {
    QFont font(QStringLiteral("Calibri"), 9);
    font.setBold(true);
    rg::ImpostaGriglia(vsAgenzie,
                       {{QStringLiteral("Codice Agenzia"), 1200, FlexGrid::flexAlignLeftCenter},
                        {QStringLiteral("Descrizione"), 2500, FlexGrid::flexAlignLeftCenter},
                        {QStringLiteral("CAB"), 700, FlexGrid::flexAlignCenterCenter},
                        {QStringLiteral("CodiceBIC"), 1500, FlexGrid::flexAlignCenterCenter},
                        {QStringLiteral("Libero1"), 1500, FlexGrid::flexAlignLeftCenter, true},
                        {QStringLiteral("Libero2"), 1500, FlexGrid::flexAlignLeftCenter, true}},
                       font);
}

// An empty ABI takes the formatted bank code as its default: with bank 01234 and no ABI, both
// fields show 01234. An ABI that is already there is left alone, even if it differs from the bank
// code.
void frmBanche::ValidaChiave(bool& Cancel) {
    Cancel = false;
    const QString codice = mcr::FormattaCodiceAbiCab(Variant(txtCodiceBanca->text()));
    if (codice != txtCodiceBanca->text()) txtCodiceBanca->setText(codice);
    if (txtAbi->text().trimmed().isEmpty()) txtAbi->setText(codice);
}

// A key typed and left with a click on the description is formatted too.
void frmBanche::PreparaChiave() {
    // ValidaChiave never sets the flag to true, so nothing is lost by dropping it.
    bool Cancel = false;
    ValidaChiave(Cancel);
}

Variant frmBanche::ListaF4(const QString& testo) {
    const Variant scelta = ListeF4().F4_Banche(Variant(testo), Variant(qint16(1)));
    // An empty choice goes back unchanged, so the caller can still tell it from a code.
    if (scelta.isNull() || scelta.isEmpty()) return scelta;
    // A branch row comes back as bank, blank, branch: the bank is its first five characters.
    return Variant(vb::AsText(scelta).left(5).trimmed());
}

// The grid is emptied first, so rows of the bank shown before cannot remain when the new code has
// no branches. The branches are looked up even if the bank's own row is missing, but the result
// tells only whether that row was found.
bool frmBanche::CaricaRecord(const QString& codice) {
    vsAgenzie->Clear();
    db::Recordset T;
    const bool trovato = m_banche->LocalizzaRecord(T, Variant(codice), Variant(QString()), clientID(), hWnd());
    if (trovato) {
        txtDescrizioneBanca->setText(registry::TestoCampo(T, QStringLiteral("Descrizione")));
        txtAbi->setText(vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(QStringLiteral("Codice ABI")), QString())));
    }
    // The first recordset is closed before the second look-up starts, so the two are not open
    // together.
    T.Close();
    db::Recordset A;
    if (m_banche->LocalizzaRecordAgenzie(A, Variant(codice)))
        rg::CaricaRighe(vsAgenzie, A, {"Codice Agenzia", "Descrizione", "Codice CAB", "Codice BIC", "Libero 1", "Libero 2"});
    return trovato;
}

// Only the three bank fields are required. An empty grid is accepted and saves a bank without
// branches.
bool frmBanche::Verifica_campi_obbligatori() {
    return VerificaObbligatori({
        {txtCodiceBanca, QStringLiteral("Il codice banca e' un campo obbligatorio.")},
        {txtDescrizioneBanca, QStringLiteral("La descrizione banca e' un campo obbligatorio.")},
        {txtAbi, QStringLiteral("Il codice ABI è un campo obbligatorio.")},
    });
}

bool frmBanche::Salva_Record(bool& Cancel) {
    Cancel = false;
    // Key, ABI, client and window handle are read once, outside the callback, so the bank row and
    // its branches are written with identical values.
    const Variant banca(Testo(txtCodiceBanca));
    const Variant vuoto{QString()};
    const Variant abi(Testo(txtAbi));
    const Variant id = clientID();
    const qint32 h = hWnd();
    // Checked under the lock, asked with none open: no question while a transaction holds the company's locks.
    const registry::Chiave rigaBanca = registry::Chiave()
                                           .Uguale(QStringLiteral("[Banche Clienti].[Codice Banca]"), banca)
                                           .Uguale(QStringLiteral("[Banche Clienti].[Codice Agenzia]"), vuoto);
    return SalvaRigheVerificate(
        {{kTabella, rigaBanca.Condizione(), rigaBanca.Parametri()}},
        [&](bool& c) {
            // The bank's own row carries an empty branch code and leaves the columns that belong
            // to a branch blank. A refusal here returns before the stored branches are deleted.
            if (!m_banche->SalvaRecord(banca, vuoto, Variant(Testo(txtDescrizioneBanca)), abi, vuoto, vuoto, vuoto, vuoto,
                                       id, h, c, true))
                return false;
            // This must stay between the two writes: placed after the loop, it would delete the
            // branches just written. Deleting them all also means that rows removed from the grid
            // need no tracking.
            m_banche->CancellaRecordAgenzie(banca);
            // Row 0 is the heading, so the branches start at 1. With Rows() equal to 4 the loop
            // writes three branches, and with 1 it writes none.
            for (int r = 1; r < vsAgenzie->Rows(); ++r) {
                const auto cella = [&](int col) { return Variant(mcr::ConvertiInStringa(Variant(vsAgenzie->TextMatrix(r, col)))); };
                if (!m_banche->SalvaRecord(banca, cella(0), cella(1), abi, cella(2), cella(3), cella(4), cella(5), id, h, c,
                                           true))
                    return false;
            }
            return true;
        },
        Cancel);
}

void frmBanche::Azzera_Campi() {
    for (QLineEdit* e : {txtCodiceBanca, txtDescrizioneBanca, txtAbi}) e->clear();
    vsAgenzie->Clear();
}

void frmBanche::CancellaRecord(const QString& codice) { m_banche->CancellaRecord(Variant(codice)); }

bool frmBanche::RecordVicino(QString& codice, bool successivo) { return RecordVicinoDi(*m_banche, codice, successivo); }

// The empty second argument asks for the bank's own row, so a branch row alone is not what is
// looked for.
bool frmBanche::EsisteCodice(const QString& codice) {
    return m_banche->ExistCodice(Variant(codice), Variant(QString()));
}

bool frmBanche::RipristinaRicarica() { return m_banche->ExistBanca(Variant(txtCodiceBanca->text())); }

void frmBanche::StrumentoFinestra(const QString& nome) {
    if (nome == QLatin1String("mnuWeb")) Web();
}

// The default applies only when the setting is missing; a setting that is present but blank stays
// blank, and Web then does nothing. Trimming matters because the address is parsed in strict mode.
QString frmBanche::IndirizzoRicercaAbiCab() {
    QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
    return s.value(QStringLiteral("Banche/IndirizzoRicercaAbiCab"), kPaginaAbiCab).toString().trimmed();
}

void frmBanche::Web() {
    // Only a web address: the setting never opens a local file or program.
    const QUrl indirizzo(IndirizzoRicercaAbiCab(), QUrl::StrictMode);
    const QString schema = indirizzo.scheme().toLower();
    if (schema != QLatin1String("http") && schema != QLatin1String("https")) return;
    mcr::ApriIndirizzo(this, indirizzo);
}

// A new branch gets the row number just past the last one: with the heading and two branches,
// Rows() is 3 and the new row is 3. A change takes the current row, and a result below 1 means
// that no branch row is selected, so no dialog opens.
void frmBanche::ApriAgenzia(bool nuova) {
    DatiModificati = true;
    const int riga = nuova ? vsAgenzie->Rows() : rg::RigaCorrente(vsAgenzie);
    if (riga < 1) return;
    frmAgenzia f(this);
    f.setForm_Padre(this);
    f.setRigo(riga);
    if (!nuova) {
        QLineEdit* campi[] = {f.txtCodiceAgenzia, f.txtDescrizioneAgenzia, f.txtCab, f.txtCodiceBIC, f.txtLibero[0],
                              f.txtLibero[1]};
        // The order of the array above must follow the grid columns, since one index serves both.
        for (int c = 0; c < 6; ++c) campi[c]->setText(vsAgenzie->TextMatrix(riga, c).trimmed());
        // The branch code is part of the row's key, so it is locked while an existing branch is
        // changed.
        mfc::DisabilitaControllo(f.txtCodiceAgenzia);
    }
    f.exec();
}

} // namespace ravo::client
