/*
 * Edits one destination of a customer or supplier in a modal dialog and hands it back as a row of
 * the opener's grid. The opener sets Form_Padre and txtRigo, and for a change also fills the
 * fields, before the dialog runs. Field checks run through m_eventi as focus moves and again
 * before Ok or a close; Ok then goes through the mandatory check, SalvaDati and accept in that
 * order. The database is read to check codes and to describe countries, while the writing is left
 * to the opener's own save.
 */
#include "frmSede.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/MainFrame.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/CampoCodice.h"
#include "fields/ControlloCampo.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "frmSedi.h"
#include "inputs/GroupBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

// Order matters: the controls exist before m_eventi attaches handlers to them, and the type combo
// is connected before Init_Controlli fills it.
frmSede::frmSede(QWidget* parent)
    : QDialog(parent), m_nazioni(std::make_unique<clsNazioni>()), m_sedi(std::make_unique<clsSedi>()) {
    setObjectName(QStringLiteral("frmSede"));
    setWindowTitle(QStringLiteral("Sede diversa/Destinazione"));
    setModal(true);
    // Both lookups need their connection before a field check or MostraNazione can run.
    m_nazioni->cn = mrc::ConnessioneAziendaAttiva();
    m_sedi->cn = mrc::ConnessioneAziendaAttiva();

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuOk"), QStringLiteral("&Ok"), QStringLiteral("Conferma"));
    b->addTool(QStringLiteral("mnuChiudi"), QStringLiteral("C&hiudi"), QStringLiteral("Chiude senza salvare"));

    Frame1 = new GroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setMinimumSize(mrc::TwipInPixel(8400), mrc::TwipInPixel(3500));
    QWidget* f = Frame1;
    lblDes = FormAnagrafica::Etichetta(QStringLiteral("lblDes"), QStringLiteral("Codice"), f, 120, 240);
    txtCodDest = FormAnagrafica::CampoTesto(QStringLiteral("txtCodDest"), f, 6, 1500, 240, 855);
    txtDesDest = FormAnagrafica::CampoTesto(QStringLiteral("txtDesDest"), f, 30, 2400, 240, 3600);
    FormAnagrafica::Etichetta(QStringLiteral("lblTipo"), QStringLiteral("Tipo"), f, 6120, 240);
    cmbTipo = new QComboBox(f);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    cmbTipo->setToolTip(QStringLiteral("Selezionare il tipo di Destinazione diversa"));
    FormAnagrafica::Posiziona(cmbTipo, 6600, 240, 1700, 315);
    FormAnagrafica::Etichetta(QStringLiteral("lblIndirizzo"), QStringLiteral("Indirizzo"), f, 120, 660);
    txtIndirizzoDest = FormAnagrafica::CampoTesto(QStringLiteral("txtIndirizzoDest"), f, 30, 1500, 660, 3600);
    FormAnagrafica::Etichetta(QStringLiteral("lblProvincia"), QStringLiteral("Provincia"), f, 5300, 660);
    txtProvinciaDest = FormAnagrafica::CampoTesto(QStringLiteral("txtProvinciaDest"), f, 2, 6600, 660, 500);
    FormAnagrafica::Etichetta(QStringLiteral("lblLocalita"), QStringLiteral("Località"), f, 120, 1080);
    txtLocalitàDest = FormAnagrafica::CampoTesto(QStringLiteral("txtLocalitàDest"), f, 30, 1500, 1080, 3600);
    FormAnagrafica::Etichetta(QStringLiteral("lblCap"), QStringLiteral("C.A.P."), f, 5300, 1080);
    txtCapDest = FormAnagrafica::CampoTesto(QStringLiteral("txtCapDest"), f, 5, 6600, 1080, 800);
    FormAnagrafica::Etichetta(QStringLiteral("lblTelefono"), QStringLiteral("Telefono"), f, 120, 1500);
    txtTelefonoDest = FormAnagrafica::CampoTesto(QStringLiteral("txtTelefonoDest"), f, 20, 1500, 1500, 2400);
    FormAnagrafica::Etichetta(QStringLiteral("lblFax"), QStringLiteral("Fax"), f, 4100, 1500);
    txtFaxDest = FormAnagrafica::CampoTesto(QStringLiteral("txtFaxDest"), f, 20, 4600, 1500, 2400);
    lblNazione = FormAnagrafica::Etichetta(QStringLiteral("lblNazione"), QStringLiteral("Nazione"), f, 120, 1920);
    txtCodiceNazione = FormAnagrafica::CampoTesto(QStringLiteral("txtCodiceNazione"), f, 3, 1500, 1920, 600);
    txtCodiceNazione->setToolTip(QStringLiteral("Inserire il Codice della nazione del cliente/fornitore (Premere F4 per "
                                                "vedere la Lista; F3 per inserire una nuova nazione)"));
    txtDescrizioneNazione = FormAnagrafica::CampoTesto(QStringLiteral("txtDescrizioneNazione"), f, 20, 2160, 1920, 3000);
    lblPI = FormAnagrafica::Etichetta(QStringLiteral("lblPI"), QStringLiteral("Partita IVA"), f, 120, 2340);
    txtPI = FormAnagrafica::CampoTesto(QStringLiteral("txtPI"), f, 16, 1500, 2340, 2400);
    txtPI->setToolTip(QStringLiteral("Inserire la Partita Iva del cliente/fornitore"));
    lblCF = FormAnagrafica::Etichetta(QStringLiteral("lblCF"), QStringLiteral("Codice fiscale"), f, 4100, 2340);
    txtCF = FormAnagrafica::CampoTesto(QStringLiteral("txtCF"), f, 16, 5400, 2340, 2400);
    txtCF->setToolTip(QStringLiteral("Inserire il Codice Fiscale del cliente/fornitore"));
    FormAnagrafica::Etichetta(QStringLiteral("lblCodiceEDI"), QStringLiteral("Codice per fatture elettroniche"), f, 120, 2760);
    txtCodiceEDI = FormAnagrafica::CampoTesto(QStringLiteral("txtCodiceEDI"), f, 17, 3000, 2760, 2400);
    FormAnagrafica::Etichetta(QStringLiteral("lblRigo"), QStringLiteral("Rigo"), f, 5600, 2760);
    txtRigo = FormAnagrafica::CampoTesto(QStringLiteral("txtRigo"), f, 13, 6200, 2760, 800);
    // These two are filled by the program: the country description follows the code, and txtRigo
    // is the grid row SalvaDati will replace, so a typed value there would hit another row.
    for (QLineEdit* e : {txtDescrizioneNazione, txtRigo}) mfc::DisabilitaCampo(e);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Frame1, 1);
    stbStato = new StatusBar(this);
    stbStato->setObjectName(QStringLiteral("stbStato"));
    stbStato->setSizeGripEnabled(false);
    stbStato->AddPanel();
    v->addWidget(stbStato);
    acbControlli->attach(static_cast<QWidget*>(this));
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    mfc::ImpostaControlliForm(this, 315);

    m_eventi = FormEvents::install(this);
    m_eventi->onFormKeyPress([this](int& k) { mfc::KeyPressFormOk(this, k); });
    // A tool can be clicked while the cursor is still in an edited field, so Ok first forces that
    // field's check. mnuChiudi needs no check here: close() on a visible QDialog ends in reject(),
    // which makes it.
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        if (t->Name() == QLatin1String("mnuOk")) {
            if (m_eventi->ValidateActiveControl()) Ok();
        } else if (t->Name() == QLatin1String("mnuChiudi")) {
            close();
        }
    });

    // One line per field: the hint for the status bar, and whether focus uses EvidenziaCampoBis
    // (the two tax fields) or EvidenziaCampo. A new field needs a line here to get its hint and
    // highlighting.
    struct Suggerimento { QLineEdit* campo; const char* testo; bool bis; };
    const Suggerimento suggerimenti[] = {
        {txtCodDest, " Digitare il codice della destinazione", false},
        {txtDesDest, " Digitare la descrizione della sede/destinazione", false},
        {txtIndirizzoDest, " Digitare l'indirizzo della sede/destinazione", false},
        {txtLocalitàDest, " Digitare la località della sede/destinazione", false},
        {txtCapDest, " Digitare il CAP della sede/destinazione", false},
        {txtProvinciaDest, " Digitare la provincia della sede/destinazione", false},
        {txtTelefonoDest, " Digitare il telefono della sede/destinazione", false},
        {txtFaxDest, " Digitare il fax della sede/destinazione", false},
        {txtCodiceNazione, " Codice nazione (F4 per lista) (F3 per nuovo codice)", false},
        {txtPI, " Digitare la Partita Iva del soggetto", true},
        {txtCF, " Digitare il Codice Fiscale del soggetto", true},
        {txtCodiceEDI, "Introdurre il codice sede/destinazione da indicare sulle fatture elettroniche (EDI)", false},
    };
    for (const Suggerimento& s : suggerimenti) {
        QLineEdit* e = s.campo;
        // The hints are UTF-8 literals, some with accented letters, hence fromUtf8. The text and
        // flag are copied into the lambda because the table is local to the constructor.
        const QString testo = QString::fromUtf8(s.testo);
        const bool bis = s.bis;
        m_eventi->onGotFocus(e, [this, e, testo, bis] {
            if (bis) mrc::EvidenziaCampoBis(e);
            else mrc::EvidenziaCampo(e);
            MsgBar(testo);
        });
        m_eventi->onLostFocus(e, [e] { mrc::RipristinaCampo(e); });
    }
    m_eventi->onValidate(txtCodDest, [this](bool& Cancel) { verificaCodice(Cancel); });
    // Upper-cases the province without judging it: "mi" becomes "MI", and an unknown abbreviation
    // passes.
    m_eventi->onValidate(txtProvinciaDest, [this](bool& Cancel) {
        Cancel = false;
        txtProvinciaDest->setText(txtProvinciaDest->text().toUpper());
    });
    ImpostaCampoCodice(
        txtCodiceNazione,
        [](const QString& testo) { return FormAnagrafica::ListeF4().F4_Nazioni(Variant(testo), Variant(qint16(1))); },
        [this](bool& Cancel) { verificaNazione(Cancel); }, {},
        [] {
            if (MainFrame* m = mainFrame()) m->Esegui_Comando_Form(QStringLiteral("mnuNazioni"));
        });
    // A country code holds letters: its check never turns into a search.
    m_eventi->onValidate(txtCodiceNazione, [this](bool& Cancel) { verificaNazione(Cancel); });
    m_eventi->onClick(lblNazione, [this] {
        // A click on the label acts as F4, but a disabled field must not be changed that way
        // either.
        if (txtCodiceNazione->isEnabled()) EseguiF4(txtCodiceNazione);
    });
    // The title depends on the type, so it follows both the user's choice and the index the opener
    // sets for a change.
    connect(cmbTipo, &QComboBox::currentIndexChanged, this, [this] { aggiornaCaption(); });

    Init_Controlli();
    MsgBar(QString());
}

frmSede::~frmSede() = default;

// Index 0 is a destination and index 1 a different seat. SalvaDati, aggiornaCaption and
// frmSedi::modifica rely on these positions, so the items can't be reordered alone.
void frmSede::Init_Controlli() {
    cmbTipo->clear();
    cmbTipo->addItems({QStringLiteral("Destinazione"), QStringLiteral("Sede diversa")});
    cmbTipo->setCurrentIndex(0);
    aggiornaCaption();
}

// Replaces the title given in the constructor; the message boxes of this dialog use windowTitle(),
// so they carry the same caption.
void frmSede::aggiornaCaption() {
    setWindowTitle(cmbTipo->currentIndex() == 1 ? QStringLiteral("Recapito documenti")
                                                : QStringLiteral("Destinazione diversa"));
}

void frmSede::MsgBar(const QString& testo, bool pausa) { stbStato->MsgBar(testo, pausa ? -1 : 0); }

// Pads the code, then refuses one already taken by this customer or supplier, either in the table
// or in the opener's grid. The padding comes first because both comparisons are made on the
// six-digit form: "7" is looked up as "000007".
void frmSede::verificaCodice(bool& Cancel) {
    Cancel = false;
    const QString codice = mcr::FormattaCodiceAnagrafico(Variant(txtCodDest->text()));
    if (codice != txtCodDest->text()) txtCodDest->setText(codice);
    // An empty code is left to Verifica_campi_obbligatori. A disabled field means an existing row
    // is being changed, whose own code would otherwise be found and refused. Without an opener
    // there is no subject to search under.
    if (codice.isEmpty() || !txtCodDest->isEnabled() || !Form_Padre) return;
    bool usato = m_sedi->ExistCodice(Variant(Form_Padre->TipoCliFor()), Variant(Form_Padre->txtCliFor->text()),
                                     Variant(codice));
    // A row of the opener's grid not yet saved holds the code too: two rows with
    // one code would be stored as one.
    const int rigo = mcr::ConvertiInLong(Variant(txtRigo->text()));
    FlexGrid* g = Form_Padre->vsGriglia;
    // Row 0 is the heading, so the scan starts at 1, and it is skipped altogether when the table
    // already has the code. The dialog's own row is left out; for a new row txtRigo equals Rows(),
    // which no r reaches, so all data rows are compared.
    for (int r = 1; r < g->Rows() && !usato; ++r)
        usato = r != rigo && g->TextMatrix(r, 0).trimmed() == codice;
    if (!usato) return;
    Beep();
    MsgBox(QStringLiteral("Codice già utilizzato."), vbExclamation, windowTitle());
    // Cancel keeps the focus in the field, and the highlight lets the user type over the rejected
    // code.
    Cancel = true;
    mrc::EvidenziaCampo(txtCodDest);
}

// Upper-cases the code before the lookup. Passing Cancel and controllo lets the lookup refuse the
// code, while MostraNazione leaves both out and just shows the description.
void frmSede::verificaNazione(bool& Cancel) {
    Cancel = false;
    txtCodiceNazione->setText(txtCodiceNazione->text().toUpper());
    ControlloCampo controllo(txtCodiceNazione);
    txtDescrizioneNazione->setText(
        vb::AsText(m_nazioni->GetDescrizioneNazione(Variant(txtCodiceNazione->text()), &Cancel, &controllo)));
}

// setText from the opener runs no field check, so after filling the code the opener has to call
// this to get the description, which is not a grid column.
void frmSede::MostraNazione() {
    txtDescrizioneNazione->setText(vb::AsText(m_nazioni->GetDescrizioneNazione(Variant(txtCodiceNazione->text()))));
}

// Stops at the first blank field, code before description, so the user gets one message at a time.
// Spaces alone count as blank.
bool frmSede::Verifica_campi_obbligatori() {
    for (QLineEdit* e : {txtCodDest, txtDesDest}) {
        if (!e->text().trimmed().isEmpty()) continue;
        Beep();
        MsgBox(mfc::CampoObbligatorio(e), vbExclamation, windowTitle());
        // The code is disabled while an existing row is changed, and a disabled field can't take
        // the focus set below.
        if (e == txtCodDest) mfc::AbilitaControllo(txtCodDest);
        mrc::EvidenziaCampo(e);
        mfc::ImpostaFocus(e);
        return false;
    }
    return true;
}

// Writes the dialog into the opener's grid by removing the old row, if there is one, and inserting
// the new values in its place. The caller must have run the mandatory check already.
void frmSede::SalvaDati() {
    if (!Form_Padre) return;
    // The order is that of the grid columns and must match kColonneTabella, Init_Griglie, modifica
    // and Salva_Record in frmSedi. The type is stored as "D" or "S", which modifica turns back
    // into an index.
    const QStringList valori{txtCodDest->text(),
                             cmbTipo->currentIndex() == 0 ? QStringLiteral("D") : QStringLiteral("S"),
                             txtDesDest->text(),
                             txtIndirizzoDest->text(),
                             txtLocalitàDest->text(),
                             txtCapDest->text(),
                             txtProvinciaDest->text(),
                             txtTelefonoDest->text(),
                             txtFaxDest->text(),
                             txtCodiceNazione->text(),
                             txtPI->text(),
                             txtCF->text(),
                             txtCodiceEDI->text()};
    FlexGrid* g = Form_Padre->vsGriglia;
    const int r = mcr::ConvertiInLong(Variant(mcr::ConvertiInCurrency(Variant(txtRigo->text()))));
    // With a heading and three rows, Rows() is 4. Changing row 2 removes it, leaving 3, and
    // inserts at 2. Changing row 3 also leaves 3, so 3 is no longer an index and -1 appends it in
    // the same place. A new row has r = 4: nothing is removed and it is appended.
    if (r < g->Rows()) g->RemoveItem(r);
    g->InsertRow(valori, r < g->Rows() ? r : -1);
    // The opener's modifica works on Row() and rimuovi on the first selected row, so the current
    // row and the selection are both brought to the written row.
    g->clearSelection();
    g->setTopRow(r);
    g->setRow(r);
    g->setIsSelected(r, true);
}

// A missing field leaves the dialog open with its contents. accept() does not pass through
// reject(), so the field check made by the tool handler is not repeated.
void frmSede::Ok() {
    if (!Verifica_campi_obbligatori()) return;
    SalvaDati();
    accept();
}

// Esc and the window's close button both arrive here. If the field check cancels, the dialog stays
// open.
void frmSede::reject() {
    if (!m_eventi->ValidateActiveControl()) return;
    QDialog::reject();
}

void frmSede::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centred once the base class has handled the show event.
    mfc::CentraForm(this);
}

} // namespace ravo::client
