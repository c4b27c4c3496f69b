/*
 * Keeps the different seats and destinations of one customer or supplier in a grid that is loaded,
 * edited in memory and stored as a whole. The window has two modes: in key entry the type and code
 * are open, and focus on the grid with a code moves to data entry and loads the rows. Adding and
 * changing go through frmSede, which writes straight into vsGriglia, so the table is untouched
 * until a save or a deletion. m_caricate remembers each loaded row's stamp, and Salva_Record
 * compares it with the table before replacing the subject's rows. Saving, deleting or restoring
 * can lead back to key entry through tornaAllaChiave.
 */
#include "frmSedi.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/BarraRecord.h"
#include "fields/ConfermaSovrascritturaRecord.h"
#include "core/modRavoServer.h"
#include "fields/CampoCodice.h"
#include "fields/clsF4Ravo.h"
#include "fields/FormAnagrafica.h"
#include "fields/ControlloCampo.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "frmSede.h"
#include "inputs/GroupBox.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QVBoxLayout>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

const QString kErroreScrittura = QStringLiteral("Errore durante la scrittura del record.");
// Used both to read the rows and to name the lock, so holders working on one subject ask for the
// same lock.
const QString kTabella = QStringLiteral("Destinazioni");

// The stored columns of the grid's columns, in order.
const char* const kColonneTabella[frmSedi::kColonne] = {
    "Codice destinazione", "Tipo record", "Descrizione destinazione", "Indirizzo", "Località", "Cap", "Provincia",
    "Telefono", "Fax", "Codice Nazione", "Partita Iva", "Codice Fiscale", "Codice EDI"};

QPushButton* pulsante(const QString& nome, QStyle::StandardPixmap icona, const QString& suggerimento, QWidget* parent,
                      int left, int top) {
    auto* b = new QPushButton(parent);
    b->setObjectName(nome);
    b->setIcon(parent->style()->standardIcon(icona));
    b->setToolTip(suggerimento);
    FormAnagrafica::Posiziona(b, left, top, 450, 375);
    return b;
}

// The stamp of a stored row, as one comparable text.
QString Timbro(db::Recordset& rs) {
    // The separator keeps the two parts apart: without it "AB" with "1" and "A" with "B1" would
    // give the same text. Two stamps are compared just for equality, never split again.
    return vb::AsText(mcr::GetValoreCampo(rs.Fields(QStringLiteral("clientName")), Variant(QString()))) +
           QChar(1) + vb::AsText(mcr::GetValoreCampo(rs.Fields(QStringLiteral("hWnd")), Variant(QString())));
}

} // namespace

// Builds the window in key entry. The controls, their object names and the filled type list come
// before the event handlers, so setting them up does not trigger the focus handlers.
frmSedi::frmSedi(QWidget* parent)
    : QWidget(parent), m_sedi(std::make_unique<clsSedi>()), m_cliFor(std::make_unique<clsClientiFornitori>()),
      m_nazioni(std::make_unique<clsNazioni>()) {
    setObjectName(QStringLiteral("frmSedi"));
    setWindowTitle(QStringLiteral("Sedi diverse"));
    setProperty("Tag", QString());
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    // One connection serves the three registries; all must have it before the first lookup.
    m_sedi->cn = cn;
    m_cliFor->cn = cn;
    m_nazioni->cn = cn;

    acbControlli = BarraStandardRecord(this);

    Frame1 = new GroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setMinimumSize(mrc::TwipInPixel(11400), mrc::TwipInPixel(5400));
    QWidget* f = Frame1;
    lblCod = new QLabel(QStringLiteral("Tipo"), f);
    lblCod->setObjectName(QStringLiteral("lblCod"));
    FormAnagrafica::Posiziona(lblCod, 120, 285);
    cmbTipo = new QComboBox(f);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    FormAnagrafica::Posiziona(cmbTipo, 720, 240, 1500, 315);
    txtCliFor = FormAnagrafica::CampoTesto(QStringLiteral("txtCliFor"), f, 6, 2280, 240, 855);
    txtRagioneSociale = FormAnagrafica::CampoTesto(QStringLiteral("txtRagioneSociale"), f, 40, 3200, 240, 5000);
    txtIndirizzo = FormAnagrafica::CampoTesto(QStringLiteral("txtIndirizzo"), f, 30, 720, 660, 3600);
    txtCap = FormAnagrafica::CampoTesto(QStringLiteral("txtCap"), f, 5, 4400, 660, 700);
    txtLocalità = FormAnagrafica::CampoTesto(QStringLiteral("txtLocalità"), f, 30, 5160, 660, 3000);
    txtProvincia = FormAnagrafica::CampoTesto(QStringLiteral("txtProvincia"), f, 2, 8220, 660, 500);
    cmdIns = pulsante(QStringLiteral("cmdIns"), QStyle::SP_FileDialogNewFolder, QStringLiteral("Aggiungi"), f, 120, 1560);
    cmdVar = pulsante(QStringLiteral("cmdVar"), QStyle::SP_FileDialogDetailedView, QStringLiteral("Varia"), f, 120, 2000);
    cmdCanc = pulsante(QStringLiteral("cmdCanc"), QStyle::SP_TrashIcon, QStringLiteral("Elimina"), f, 120, 2440);
    Label1 = new QLabel(QStringLiteral("Sedi diverse/Destinazioni"), f);
    Label1->setObjectName(QStringLiteral("Label1"));
    FormAnagrafica::Posiziona(Label1, 720, 1140);
    vsGriglia = new FlexGrid(f);
    vsGriglia->setObjectName(QStringLiteral("vsGriglia"));
    FormAnagrafica::Posiziona(vsGriglia, 720, 1440, 10560, 3840);
    // The heading is display only: verificaCliFor fills it from the type and code.
    for (QLineEdit* e : {txtRagioneSociale, txtIndirizzo, txtCap, txtLocalità, txtProvincia}) mfc::DisabilitaCampo(e);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(Frame1, 1);
    stbStato = new StatusBar(this);
    stbStato->setObjectName(QStringLiteral("stbStato"));
    stbStato->AddPanel();
    v->addWidget(stbStato);
    acbControlli->attach(static_cast<QWidget*>(this));
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) { toolClick(t->Name()); });
    setTabOrder(cmbTipo, txtCliFor);
    setTabOrder(txtCliFor, cmdIns);
    setTabOrder(cmdIns, cmdVar);
    setTabOrder(cmdVar, cmdCanc);
    setTabOrder(cmdCanc, vsGriglia);

    // The window starts with nothing to save; the grid commands raise the flag, and a load or a
    // completed save lowers it.
    DatiModificati = false;
    mfc::InizializzaControlliForm(this);
    Init_Controlli();

    m_eventi = FormEvents::install(this);
    m_eventi->onFormKeyPress([this](int& k) { mfc::KeyPressFormNuovo(this, txtCliFor, k, false); });
    m_eventi->onGotFocus(cmbTipo, [this] { MsgBar(QStringLiteral(" Indicare il tipo di soggetto.")); });
    m_eventi->onGotFocus(txtCliFor, [this] { cliForGotFocus(); });
    m_eventi->onLostFocus(txtCliFor, [this] { mrc::RipristinaCampo(txtCliFor); });
    // The F4 list is restricted to the type chosen at that moment, since TipoCliFor() is read
    // inside the lambda and not when the field is set up.
    ImpostaCampoCodice(
        txtCliFor,
        [this](const QString& testo) {
            return FormAnagrafica::ListeF4().F4_ClientiFornitori(Variant(TipoCliFor()), Variant(testo), Variant(QString()),
                                                 Variant(qint16(1)));
        },
        [this](bool& Cancel) { verificaCliFor(Cancel, true); });
    m_eventi->onGotFocus(cmdIns, [this] {
        MsgBar(QStringLiteral(" Premere per aggiungere una sede diversa o destinazione per il soggetto."));
    });
    m_eventi->onGotFocus(cmdVar, [this] { MsgBar(QStringLiteral(" Premere per variare la sede diversa o destinazione selezionata.")); });
    m_eventi->onGotFocus(cmdCanc, [this] { MsgBar(QStringLiteral(" Premere per cancellare la sede diversa selezionata.")); });
    m_eventi->onGotFocus(vsGriglia, [this] { grigliaGotFocus(); });
    connect(cmdIns, &QPushButton::clicked, this, [this] { inserisci(); });
    connect(cmdVar, &QPushButton::clicked, this, [this] { modifica(); });
    connect(cmdCanc, &QPushButton::clicked, this, [this] { rimuovi(); });
    // A double click and the change button share modifica, so both follow the same row rules.
    connect(vsGriglia, &FlexGrid::GridDblClick, this, [this] { modifica(); });
    vsGriglia->setInvioComeDoppioClic(true);
}

frmSedi::~frmSedi() = default;

// "Cliente" gives "C" and "Fornitore" gives "F". The letter is part of the stored key, so
// rewording or translating the combo items would change which rows are found.
QString frmSedi::TipoCliFor() const { return cmbTipo->currentText().left(1); }

// Position 0 is the customer and 1 the supplier; sposta sets the index from the "F" it reads back.
void frmSedi::Init_Controlli() {
    cmbTipo->clear();
    cmbTipo->addItems({QStringLiteral("Cliente"), QStringLiteral("Fornitore")});
    cmbTipo->setCurrentIndex(0);
    Init_Griglie();
}

// Shapes the empty grid: a heading in row 0 and data from row 1. The rest of the class relies on
// this, so the number of destinations is Rows() - 1 and Rows() < 2 means none.
void frmSedi::Init_Griglie() {
    struct Colonna { const char* caption; int larghezza; int allineamento; };
    // Must stay in the order of kColonneTabella; modifica, Salva_Record and frmSede::SalvaDati use
    // the same positions. A new column has to be added in all of them together with kColonne.
    static const Colonna colonne[kColonne] = {
        {"Cod.", 700, FlexGrid::flexAlignCenterCenter},       {"T", 300, FlexGrid::flexAlignCenterCenter},
        {"Descrizione", 1800, FlexGrid::flexAlignLeftCenter}, {"Indirizzo", 1600, FlexGrid::flexAlignLeftCenter},
        {"Località", 1200, FlexGrid::flexAlignLeftCenter},    {"CAP", 700, FlexGrid::flexAlignCenterCenter},
        {"Prov.", 500, FlexGrid::flexAlignCenterCenter},      {"Telefono", 1500, FlexGrid::flexAlignLeftCenter},
        {"Fax", 1500, FlexGrid::flexAlignLeftCenter},         {"Cod.Naz.", 1000, FlexGrid::flexAlignCenterCenter},
        {"P.IVA", 1500, FlexGrid::flexAlignCenterCenter},     {"Cod.Fisc.", 1800, FlexGrid::flexAlignCenterCenter},
        {"Codice EDI", 1000, FlexGrid::flexAlignCenterCenter},
    };
    QFont font(QStringLiteral("Calibri"), 9);
    font.setBold(true);
    vsGriglia->setFont(font);
    vsGriglia->setSelectionModeSetting(FlexGrid::flexSelectionListBox);
    vsGriglia->setExplorerBar(false);
    vsGriglia->setFixedRows(1);
    vsGriglia->setFixedCols(0);
    // The columns must exist before the loop writes their captions, widths and alignments.
    vsGriglia->setCols(kColonne);
    vsGriglia->setRows(1);
    for (int c = 0; c < kColonne; ++c) {
        vsGriglia->setTextMatrix(0, c, QString::fromUtf8(colonne[c].caption));
        vsGriglia->setColWidth(c, colonne[c].larghezza);
        vsGriglia->setColAlignment(c, colonne[c].allineamento);
    }
}

// Scrolls to the active control as well, so each focus hint also brings its field into view.
void frmSedi::MsgBar(const QString& testo, bool pausa) {
    mfc::ScorriAControlloAttivo();
    stbStato->MsgBar(testo, pausa ? -1 : 0);
}

// ---- Modes ----

void frmSedi::attivaStrumenti(bool cancella, bool nuovo, bool ripristina) {
    AttivaStrumentiRecord(acbControlli, cancella, nuovo, ripristina);
}

// Returning to the code means key entry again, with delete, new and restore all off. The mode
// helper receives object names, so the names given in the constructor are more than labels.
void frmSedi::cliForGotFocus() {
    mfc::ImpostaModoChiave2(cmbTipo->objectName(), txtCliFor->objectName(), vsGriglia->objectName(), this);
    attivaStrumenti(false, false, false);
    mrc::EvidenziaCampo(txtCliFor);
    MsgBar(QStringLiteral(" Introdurre codice o descrizione cliente fornitore (F4 = Lista) (F3 = Esegue programma)"));
}

// Normalises the code, then reads the name and the address of the subject in two lookups. With
// conControllo a ControlloCampo goes along, as when the user leaves the field; loading and
// clearing pass false to refresh the heading without it. Cancel is an output in both cases.
void frmSedi::verificaCliFor(bool& Cancel, bool conControllo) {
    const QString codice = mcr::FormattaCodiceAnagrafico(Variant(txtCliFor->text()));
    if (codice != txtCliFor->text()) txtCliFor->setText(codice);
    ControlloCampo controllo(txtCliFor);
    txtRagioneSociale->setText(vb::AsText(m_cliFor->GetRagioneSocialeCliFor(
        Variant(TipoCliFor()), Variant(codice), Variant(), &Cancel, conControllo ? &controllo : nullptr)));
    // Fresh on every call, so nothing of the previous subject is carried over if the lookup leaves
    // them untouched.
    Variant ragione, indirizzo, cap, localita, provincia;
    m_cliFor->GetIntestazioneCliFor(Variant(TipoCliFor()), Variant(codice), ragione, indirizzo, cap, localita,
                                    provincia);
    txtIndirizzo->setText(vb::AsText(indirizzo));
    txtCap->setText(vb::AsText(cap));
    txtLocalità->setText(vb::AsText(localita));
    txtProvincia->setText(vb::AsText(provincia));
}

// Focus on the grid is what turns key entry into data entry and loads the rows.
void frmSedi::grigliaGotFocus() {
    // An enabled code field means key entry is still open. Localizza_Record disables it, so later
    // visits to the grid skip the load and the unsaved edits stay in place.
    if (txtCliFor->isEnabled()) {
        // Without a code there is no subject to load, so the focus goes back to the code field.
        if (txtCliFor->text().trimmed().isEmpty()) {
            Beep();
            mfc::ImpostaFocus(txtCliFor);
            return;
        }
        mfc::ImpostaModoDati2(cmbTipo->objectName(), txtCliFor->objectName(), vsGriglia->objectName(), this);
        attivaStrumenti(true, true, true);
        try {
            Localizza_Record();
        } catch (const std::exception&) {
            // The exception ends here, so the wait cursor is put back by hand and the window stays
            // usable.
            ui().SetHourglass(false);
        }
    }
    MsgBar(QStringLiteral("Doppio click per modificare la riga selezionata."));
}

// Reloads the grid from the table for the type and code on screen, dropping unsaved rows. Callers
// that change subject must set both controls first, because they are read here.
void frmSedi::Localizza_Record() {
    mfc::DisabilitaControllo(cmbTipo);
    mfc::DisabilitaControllo(txtCliFor);
    // Keeps the heading row alone. The stamps are emptied with it, or codes of the previous
    // subject would later look like rows deleted by others.
    vsGriglia->setRows(1);
    m_caricate.clear();
    {
        Clessidra c;
        db::Recordset T;
        if (m_sedi->LocalizzaTuttiRecords(T, Variant(TipoCliFor()), Variant(txtCliFor->text()), mrc::clientID,
                                          mrc::HandleFinestra(this))) {
            // Refreshes the heading for a subject reached by navigation, where no field check has
            // run. The outcome is not used.
            bool Cancel = false;
            verificaCliFor(Cancel, false);
            attivaStrumenti(true, true, true);
            std::vector<QStringList> righe;
            while (!T.Eof()) {
                QStringList riga;
                for (const char* colonna : kColonneTabella)
                    riga << vb::AsText(mcr::GetValoreCampo(T.Fields(QString::fromUtf8(colonna)), Variant(QString())));
                // The first column is the destination code. The stamp taken now is what
                // variazioniAltrui later compares with the table.
                m_caricate.insert(riga.front(), Timbro(T));
                righe.push_back(riga);
                T.MoveNext();
            }
            // Rows are collected first and handed to the grid in one call.
            vsGriglia->AppendRows(righe);
        } else {
            // Nothing is stored for this subject yet, so delete stays off while new and restore
            // are on.
            attivaStrumenti(false, true, true);
        }
    }
    // The grid now matches the table, or is empty like it.
    DatiModificati = false;
}

// ---- Grid commands ----

frmSede* frmSedi::nuovaSede() {
    auto* d = new frmSede(this);
    // exec() deletes a dialog with this attribute when it ends, so callers must not touch the
    // pointer after MostraSede.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->Form_Padre = this;
    return d;
}

void frmSedi::MostraSede(frmSede* dialogo) { dialogo->exec(); }

// Offers an empty dialog for a row that does not exist yet.
void frmSedi::inserisci() {
    DatiModificati = true;
    frmSede* d = nuovaSede();
    // One past the last row: with the heading and two destinations Rows() is 3, so SalvaDati finds
    // no row 3 to remove and appends.
    d->txtRigo->setText(QString::number(vsGriglia->Rows()));
    MostraSede(d);
}

// Copies the current grid row into the dialog, which replaces it at the same position on Ok.
void frmSedi::modifica() {
    DatiModificati = true;
    const int r = vsGriglia->Row();
    // Row 0 is the heading and a negative value is no row, so no dialog opens.
    if (r < 1) return;
    frmSede* d = nuovaSede();
    d->txtRigo->setText(QString::number(r));
    auto cella = [this, r](int c) { return vsGriglia->TextMatrix(r, c).trimmed(); };
    d->txtCodDest->setText(cella(0));
    // "S" is the different seat; other text, including a blank, is shown as a destination.
    d->cmbTipo->setCurrentIndex(cella(1) == QLatin1String("S") ? 1 : 0);
    QLineEdit* campi[] = {d->txtDesDest, d->txtIndirizzoDest, d->txtLocalitàDest, d->txtCapDest,
                          d->txtProvinciaDest, d->txtTelefonoDest, d->txtFaxDest, d->txtCodiceNazione,
                          d->txtPI, d->txtCF, d->txtCodiceEDI};
    // Columns 0 and 1 are set above, so column 2 goes to campi[0] and column 12 to campi[10]. The
    // array has to keep eleven fields in grid order.
    for (int c = 2; c < kColonne; ++c) campi[c - 2]->setText(cella(c));
    // Has to follow the loop, which fills the country code it reads.
    d->MostraNazione();
    // The code identifies the stored row, so a change can't alter it. The disabled state also
    // tells verificaCodice to leave out the duplicate check.
    mfc::DisabilitaControllo(d->txtCodDest);
    MostraSede(d);
}

// Takes a row out of the grid; the table changes at the next save.
void frmSedi::rimuovi() {
    DatiModificati = true;
    const int r = vsGriglia->FirstSelectedRow();
    // Row 0 is never removed. With -1 the last data row goes, and the count test protects the
    // heading: Rows() = 1 leaves nothing to remove.
    if (r > 0) vsGriglia->RemoveItem(r);
    else if (r == -1 && vsGriglia->Rows() > 1) vsGriglia->RemoveItem(vsGriglia->Rows() - 1);
}

// ---- Checks and save ----

bool frmSedi::Verifica_campi_obbligatori() {
    // The code comes first because rows can't be stored without a subject.
    if (txtCliFor->text().trimmed().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Il codice del cliente/fornitore e' un campo obbligatorio."), vbExclamation,
               windowTitle());
        mfc::ImpostaFocus(txtCliFor);
        return false;
    }
    // A save needs at least one data row, so removing a subject's last destination is done through
    // Cancella, not by saving an empty grid.
    if (vsGriglia->Rows() < 2) {
        Beep();
        MsgBox(QStringLiteral("Inserire almeno una sede diversa, destinazione."), vbExclamation, windowTitle());
        mfc::ImpostaFocus(cmdIns);
        return false;
    }
    return true;
}

// Compares the table with what was loaded and returns 0 for no change by others, 1 for rows
// changed, added or removed, and -1 with occupato set when a code added here has meanwhile been
// stored elsewhere. It reads the rows anew, so it must run under the lock taken in Salva_Record.
int frmSedi::variazioniAltrui(bool& occupato) {
    db::Recordset rs;
    const registry::Chiave chiave = registry::Chiave()
                                        .Uguale(QStringLiteral("[Destinazioni].[Tipo clifor]"), Variant(TipoCliFor()))
                                        .Uguale(QStringLiteral("[Destinazioni].[Codice anagrafico]"),
                                                Variant(txtCliFor->text()));
    registry::LocalizzaDettagli(rs, mrc::ConnessioneAziendaAttiva(), kTabella, chiave,
                                QStringLiteral("[Destinazioni].[Codice destinazione]"));
    // The codes on screen decide between the two cases below: if 000003 was not loaded but is now
    // stored, the result is -1 when the grid also holds 000003, and 1 otherwise.
    QSet<QString> nellaGriglia;
    for (int r = 1; r < vsGriglia->Rows(); ++r) nellaGriglia.insert(vsGriglia->TextMatrix(r, 0).trimmed());
    bool variate = false;
    QSet<QString> registrate;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString codice =
            vb::AsText(mcr::GetValoreCampo(rs.Fields(QStringLiteral("Codice destinazione")), Variant(QString())));
        registrate.insert(codice);
        const auto caricata = m_caricate.constFind(codice);
        if (caricata == m_caricate.constEnd()) {
            // Added here, and stored meanwhile by another holder under the same code.
            if (nellaGriglia.contains(codice)) return occupato = true, -1;
            // A row stored after the load and absent from the grid would vanish in the rewrite, so
            // it counts as a change.
            variate = true;
        } else if (caricata.value() != Timbro(rs)) {
            variate = true;
        }
    }
    // The other direction: with 000001 and 000002 loaded and just 000001 still stored, 000002 was
    // removed by someone else. Rows removed here are still in the table at this point and don't
    // count.
    for (auto it = m_caricate.constBegin(); it != m_caricate.constEnd(); ++it)
        variate = variate || !registrate.contains(it.key());
    return variate ? 1 : 0;
}

// Stores the grid by deleting the subject's rows and writing all of them again. That would
// silently undo work done elsewhere, so ConfermaSovrascritturaRecord gets the comparison as well
// as the write. Returns true when the outcome is Salvato; Cancel marks a taken code or a refused
// overwrite.
bool frmSedi::Salva_Record(bool& Cancel) {
    Cancel = false;
    const Variant tipo(TipoCliFor());
    const Variant codice(txtCliFor->text());
    const qint32 handle = mrc::HandleFinestra(this);
    bool occupato = false;
    // The other holders' changes checked under the lock of the customer's rows.
    const auto verifica = [&] {
        // Type and code form the lock's name, such as "C000012"; the type is a single letter, so
        // two subjects can't share one. Locking before reading keeps others who take the same lock
        // from storing between the comparison and the rewrite.
        modRavoServer::BloccaLavoro(mrc::ConnessioneAziendaAttiva(), kTabella, vb::AsText(tipo) + vb::AsText(codice));
        return variazioniAltrui(occupato);
    };
    const EsitoSovrascrittura esito = ConfermaSovrascritturaRecord(*mrc::ConnessioneAziendaAttiva(), verifica, [&] {
        // Here the code comes before the type, the reverse of the lookups on m_sedi. Both are
        // Variants, so swapped arguments would still compile.
        m_sedi->CancellaTuttiRecords(codice, tipo);
        // The heading row is skipped. Rows are written in grid order, and the first failure ends
        // the write.
        for (int r = 1; r < vsGriglia->Rows(); ++r) {
            auto cella = [this, r](int c) { return Variant(vsGriglia->TextMatrix(r, c).trimmed()); };
            SediDati d;
            d.Codice_anagrafico = codice;
            d.Tipo_clifor = tipo;
            // Cell numbers follow the grid columns: 0 is the code, 1 the type letter, 2 to 12 the
            // remaining fields.
            d.Codice_destinazione = cella(0);
            d.Tipo_record = cella(1);
            d.Descrizione_destinazione = cella(2);
            d.Indirizzo = cella(3);
            d.Località = cella(4);
            d.Cap = cella(5);
            d.Provincia = cella(6);
            d.Telefono = cella(7);
            d.Fax = cella(8);
            d.Codice_Nazione = cella(9);
            d.Partita_IVA = cella(10);
            d.Codice_Fiscale = cella(11);
            d.Codice_EDI = cella(12);
            // The stored rows are gone: no row can ask the ownership question here.
            if (!m_sedi->SalvaRecord(d, mrc::clientID, handle, Cancel)) return false;
        }
        return true;
    });
    // Told after the call has returned, so the message box does not wait inside the locked check.
    if (occupato) {
        Beep();
        MsgBox(QStringLiteral("Codice già utilizzato."), vbExclamation, windowTitle());
    }
    // Overwrites whatever the row saves left in Cancel. A failed write gives false with Cancel
    // false, which tells it apart from a save that was stopped.
    Cancel = occupato || esito == EsitoSovrascrittura::Rifiutato;
    return esito == EsitoSovrascrittura::Salvato;
}

// Wraps Salva_Record with the write-error message. The modified flag drops only after a completed
// save, so a failed one leaves the edits pending.
bool frmSedi::salva() {
    if (!SalvaConAvviso(this, [this](bool& Cancel) { return Salva_Record(Cancel); }, kErroreScrittura)) return false;
    DatiModificati = false;
    return true;
}

// Empties the key and the grid, then runs the lookups on the empty code to refresh the heading.
// They read the type and code from the controls, so they come last.
void frmSedi::Azzera_Campi() {
    txtCliFor->clear();
    cmbTipo->setCurrentIndex(0);
    vsGriglia->setRows(1);
    bool Cancel = false;
    verificaCliFor(Cancel, false);
}

// Leaves data entry after a save or deletion, or when there is nothing stored to restore.
void frmSedi::tornaAllaChiave() {
    Azzera_Campi();
    m_caricate.clear();
    // Localizza_Record disabled both fields; they must be enabled again before the code can take
    // the focus.
    mfc::AbilitaControllo(cmbTipo);
    mfc::AbilitaControllo(txtCliFor);
    mfc::ImpostaFocus(txtCliFor);
    // Key entry also when the window is not the active one.
    mfc::ImpostaModoChiave2(cmbTipo->objectName(), txtCliFor->objectName(), vsGriglia->objectName(), this);
    attivaStrumenti(false, false, false);
}

// ---- Commands ----

void frmSedi::Nuovo() {
    // Stores the current subject, then clears the window for the next one. If a check or the save
    // fails, the data stay on screen.
    if (!Verifica_campi_obbligatori()) return;
    {
        Clessidra c;
        if (!salva()) return;
    }
    tornaAllaChiave();
}

// Deletes all destinations of the subject directly in the table after a confirmation, whatever the
// grid holds at that moment.
void frmSedi::Cancella() {
    Beep();
    if (MsgBox(QStringLiteral("Sei sicuro di procedere all'eliminazione ?"), vbYesNo + vbQuestion, windowTitle()) !=
        vbYes)
        return;
    Clessidra c;
    // Code before type, as in Salva_Record.
    m_sedi->CancellaTuttiRecords(Variant(txtCliFor->text()), Variant(TipoCliFor()));
    tornaAllaChiave();
}

// Drops the unsaved edits after a confirmation.
void frmSedi::Ripristina() {
    Beep();
    if (MsgBox(QStringLiteral("I dati sono stati modificati.") + QChar(13) + QStringLiteral("Vuoi ripristinare?"),
               vbYesNo + vbQuestion, QString()) != vbYes)
        return;
    // Stored rows are simply loaded again. A subject with none has nothing to return to, so the
    // window goes back to key entry.
    if (m_sedi->ExistsSedi(Variant(TipoCliFor()), Variant(txtCliFor->text()))) {
        Localizza_Record();
        return;
    }
    Clessidra c;
    tornaAllaChiave();
}

void frmSedi::Precedente() { sposta(false); }
void frmSedi::Successivo() { sposta(true); }

// Returns true when the caller may leave the current subject. Navigation passes false and closing
// true, which changes both the field check and the effect of Cancel.
bool frmSedi::chiediMantieniModifiche(bool validaCampo) {
    // Without a code there is no subject the rows could be saved under.
    if (txtCliFor->text().trimmed().isEmpty()) return true;
    // Navigation moves on at Cancel as with No; closing stays.
    return ConfermaAbbandono(
        this, QStringLiteral("Vuoi mantenere le modifiche?"), windowTitle() + QStringLiteral(" - Dati modificati"),
        [&](bool& Cancel) {
            // A field or a mandatory check that stops the save has said why.
            Cancel = (validaCampo && !m_eventi->ValidateActiveControl()) || !Verifica_campi_obbligatori();
            if (Cancel) return false;
            Clessidra c;
            return Salva_Record(Cancel);
        },
        kErroreScrittura, !validaCampo);
}

// Moves to the neighbouring subject that has rows, after offering to keep the edits.
void frmSedi::sposta(bool successivo) {
    if (!chiediMantieniModifiche(false)) return;
    // Both are passed as starting point and receive the neighbour. The type travels with the code,
    // since the next subject can be of the other type.
    Variant tipo(TipoCliFor());
    Variant codice(txtCliFor->text());
    const bool trovato = successivo ? m_sedi->RecordSuccessivo(tipo, codice) : m_sedi->RecordPrecedente(tipo, codice);
    // At either end of the list the window stays on the current subject.
    if (!trovato) {
        Beep();
        return;
    }
    // The type and code must be on screen before Localizza_Record, which reads them from these
    // controls.
    cmbTipo->setCurrentIndex(vb::AsText(tipo) == QLatin1String("F") ? 1 : 0);
    txtCliFor->setText(vb::AsText(codice));
    mfc::ImpostaModoDati2(cmbTipo->objectName(), txtCliFor->objectName(), vsGriglia->objectName(), this);
    attivaStrumenti(true, true, true);
    Localizza_Record();
}

// Runs a toolbar command and puts the highlight back on the control that was active. Exceptions
// stop here, with the wait cursor reset.
void frmSedi::toolClick(const QString& nome) {
    // Commands can open message boxes, and events handled meanwhile may destroy the control or the
    // window; the QPointers then turn null instead of dangling.
    QPointer<QWidget> attivo = m_eventi->activeControl();
    QPointer<frmSedi> guardia(this);
    try {
        if (nome == QLatin1String("mnuPrecedente")) Precedente();
        else if (nome == QLatin1String("mnuSuccessivo")) Successivo();
        else if (nome == QLatin1String("mnuNuovo")) {
            // A toolbar click can leave the edited field unchecked, so its check is forced before
            // saving.
            if (m_eventi->ValidateActiveControl()) Nuovo();
        } else if (nome == QLatin1String("mnuCancella")) Cancella();
        else if (nome == QLatin1String("mnuRipristina")) Ripristina();
    } catch (const std::exception&) {
        ui().SetHourglass(false);
    }
    // The command may have disabled the control, for instance the code after a load, and then it
    // is not highlighted.
    if (guardia && attivo && attivo->isEnabled()) mfc::EvidenziaControllo(attivo);
}

// ---- Window events ----

void frmSedi::closeEvent(QCloseEvent* e) {
    // Starts from staying open: an exception while asking or saving keeps the window and its
    // edits.
    bool chiudi = false;
    try {
        chiudi = chiediMantieniModifiche(true);
    } catch (const std::exception&) {
        ui().SetHourglass(false);
        chiudi = false;
    }
    if (!chiudi) e->ignore();
    else e->accept();
}

// Sizes the window and places the focus on the first show only; later shows, as after minimising,
// leave both alone.
void frmSedi::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!m_primaVisualizzazione) return;
    m_primaVisualizzazione = false;
    // The size is adjusted just when the window sits in an MDI frame; with another parent or none
    // it keeps its own.
    if (qobject_cast<QMdiSubWindow*>(parentWidget())) mrc::DimensionaForm(this);
    m_eventi->FocusDaCodice(txtCliFor);
}

} // namespace ravo::client
