// The asset window: one asset of the register, its movement lines and the print
// of every asset.
#include "client/assets/frmCespiti.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/FormRegistry.h"
#include "controls/MainFrame.h"
#include "controls/cWaitForMDI.h"
#include "controls/modRavoClientFinestre.h"
#include "db/Recordset.h"
#include "db/sqlite/SqliteFile.h"
#include "fields/BarraRecord.h"
#include "fields/ControlloCampo.h"
#include "fields/FormEvents.h"
#include "fields/RigheGriglia.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/ValutaBox.h"
#include "print/clsKelmo.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
using Disposizione::Riquadro;

namespace {

// Rates from a record and rates copied from a category both pass through here, so a field looks
// the same whichever of the two filled it.
QString Percentuale(const Variant& v) { return mcr::FormattaNumero(Variant(mcr::ConvertiInDouble(v)), Variant(qint16(2))); }

// Pictures larger than this are not read for the preview.
constexpr qint64 kMassimoImmagine = 64LL * 1024 * 1024;

} // namespace

frmCespiti::frmCespiti(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmCespiti"), QStringLiteral("Cespiti"), parent),
      m_cespiti(std::make_unique<clsCespiti>()), m_categorie(std::make_unique<clsCespitiCategorie>()) {
    // Both data classes share the window's connection and must have it before the first lookup.
    m_cespiti->cn = Connessione();
    m_categorie->cn = Connessione();
    annullaSpostaProsegue = true;
    // Creates every control that the rest of the constructor uses. Calling Inizializza or
    // collegaCampi earlier would hand them null pointers.
    costruisci();
    // The window's own tools join the band that already holds mnuNuovo. Their clicks come back by
    // name in StrumentoFinestra, so the names must be equal in both places.
    ActiveBarBand* banda = Strumento(QStringLiteral("mnuNuovo"))->band();
    banda->addTool(QStringLiteral("mnuChiudi"), QStringLiteral("Chiudi"));
    banda->addSeparator();
    banda->addTool(QStringLiteral("mnuStampa"), QStringLiteral("&Stampa"), QStringLiteral("Stampa"))
        ->setDescription(QStringLiteral("Stampa"));
    // These two show what the codes beside them stand for. They are filled by the code checks and
    // never typed in.
    for (QWidget* c : std::initializer_list<QWidget*>{txtDescrizioneCategoria, txtDesCespiteCorr})
        c->setEnabled(false);
    Inizializza(txtCodiceCespite, txtDescrizioneCespite, lblCod, QStringLiteral(" Codice cespite (F4 = Lista)"),
                QStringLiteral(" Digitare la descrizione del cespite."));
    resize(mrc::TwipInPixel(10710 + 300), mrc::TwipInPixel(8400 + 1200));
    collegaCampi();
    // The position in this list is the stored IndStato, from 0 "Non definito" to 4 "Ceduto". A new
    // state can only go at the end: put in the middle, it would change the meaning of stored
    // assets and of the 4 that the opening balances write for a sold one.
    cmbStato->addItems({QStringLiteral("Non definito"), QStringLiteral("Attivo"), QStringLiteral("Non attivo"),
                        QStringLiteral("Rottamato"), QStringLiteral("Ceduto")});
    cmbStato->setCurrentIndex(0);
    tabSchede->setCurrentIndex(0);
    Init_Griglie();
    AggiornaAnteprima();
    // Last step, since the choices made above are set-up and must not appear as unsaved changes.
    DatiModificati = false;
}

frmCespiti::~frmCespiti() = default;

void frmCespiti::costruisci() {
    // Only creates and places the controls; their behaviour is added in collegaCampi. Positions
    // and sizes are in twips, and those of a control inside a group count from the corner of the
    // group.
    QWidget* s = superficie();
    fraDatiPrincipali = Riquadro(QStringLiteral("fraDatiPrincipali"), QStringLiteral("Dati principali"), s, 120, 60, 10335, 2955);
    GroupBox* f = fraDatiPrincipali;
    lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Codice cespite"), f, 120, 300);
    txtCodiceCespite = CampoTesto(QStringLiteral("txtCodiceCespite"), f, 23, 2400, 300, 2655);
    Etichetta(QStringLiteral("lblDes"), QStringLiteral("Descrizione cespite"), f, 120, 720);
    txtDescrizioneCespite = CampoTesto(QStringLiteral("txtDescrizioneCespite"), f, 255, 2400, 720, 7815);
    Etichetta(QStringLiteral("lblStato"), QStringLiteral("Stato"), f, 120, 1140);
    cmbStato = new QComboBox(f);
    cmbStato->setObjectName(QStringLiteral("cmbStato"));
    Posiziona(cmbStato, 2400, 1140, 1815, 315);
    lblCodiceCategoria = Etichetta(QStringLiteral("lblCodiceCategoria"), QStringLiteral("Cod. categoria"), f, 4440, 1140);
    txtCodiceCategoria = CampoTesto(QStringLiteral("txtCodiceCategoria"), f, 10, 5760, 1140, 1215);
    txtDescrizioneCategoria = CampoTesto(QStringLiteral("txtDescrizioneCategoria"), f, 255, 7080, 1140, 3135);
    // Each entry holds the address of the member pointer, so one loop can create the field and
    // also store it in its member. The label has its own left position because the gap between
    // caption and field differs along the row.
    struct Perc { QLineEdit** campo; const char* nome; const char* etichetta; const char* caption; int left, top, lblLeft; };
    const Perc perc[] = {
        {&txtPercAmmOrdFisc, "txtPercAmmOrdFisc", "lblPercAmmOrdFisc", "% Amm. fiscale ordin.", 2400, 1560, 120},
        {&txtPercAmmAntFisc, "txtPercAmmAntFisc", "lblPercAmmAntFisc", "anticip.", 4200, 1560, 3390},
        {&txtPercAmmOrdCiv, "txtPercAmmOrdCiv", "lblPercAmmOrdCiv", "% Amm civilistico ordin.", 7560, 1560, 5280},
        {&txtPercAmmAntCiv, "txtPercAmmAntCiv", "lblPercAmmAntCiv", "anticip.", 9360, 1560, 8550},
        {&txtPercDeducFisc, "txtPercDeducFisc", "lblPercDeducFisc", "% Deduc. fiscale", 2400, 1980, 120},
    };
    for (const Perc& p : perc) {
        Etichetta(QString::fromLatin1(p.etichetta), QString::fromUtf8(p.caption), f, p.lblLeft, p.top);
        QLineEdit* e = CampoTesto(QString::fromLatin1(p.nome), f, 6, p.left, p.top, 855);
        // Rates are lined up on the right, as numbers are read by their last digits.
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *p.campo = e;
    }
    Etichetta(QStringLiteral("lblLimiteAmmortizzFisc"), QStringLiteral("su limite di"), f, 3390, 1980);
    txtLimiteAmmortizzFisc = new ValutaBox(f);
    txtLimiteAmmortizzFisc->setObjectName(QStringLiteral("txtLimiteAmmortizzFisc"));
    txtLimiteAmmortizzFisc->SetMaxLength(15);
    Posiziona(txtLimiteAmmortizzFisc, 4560, 1980, 1695, 315);
    // Shared by the three check boxes: same height, same group, and the object name by which other
    // code can find them.
    const auto spunta = [&](const char* nome, const char* caption, int left, int top, int width) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), f);
        c->setObjectName(QString::fromLatin1(nome));
        Posiziona(c, left, top, width, 315);
        return c;
    };
    chkFlagAmmIntegraleFisc = spunta("chkFlagAmmIntegraleFisc", "Amm. 1 anno integr.", 6480, 1980, 2055);
    chkFlagUsato = spunta("chkFlagUsato", "Usato", 8640, 1980, 1095);
    chkFlagManutenzioneContr = spunta("chkFlagManutenzioneContr",
                                      "Includi valore nel plafond per il calcolo delle manutenzioni deducibili", 120,
                                      2460, 7500);

    fraAltriDati = Riquadro(QStringLiteral("fraAltriDati"), QStringLiteral("Altri dati"), s, 120, 3120, 10335, 1635);
    GroupBox* a = fraAltriDati;
    lblCodiceCespiteCorr = Etichetta(QStringLiteral("lblCodiceCespiteCorr"), QStringLiteral("Cod. cespite corr."), a, 120, 300);
    txtCodiceCespiteCorr = CampoTesto(QStringLiteral("txtCodiceCespiteCorr"), a, 23, 2400, 300, 2655);
    txtDesCespiteCorr = CampoTesto(QStringLiteral("txtDesCespiteCorr"), a, 255, 5160, 300, 5055);
    Etichetta(QStringLiteral("lblSerialNumber"), QStringLiteral("Serial number"), a, 120, 720);
    txtSerialNumber = CampoTesto(QStringLiteral("txtSerialNumber"), a, 50, 2400, 720, 2655);
    Etichetta(QStringLiteral("lblUbicazione"), QStringLiteral("Ubicazione"), a, 5280, 720);
    txtUbicazione = CampoTesto(QStringLiteral("txtUbicazione"), a, 50, 6480, 720, 3735);
    Etichetta(QStringLiteral("lblRiferimento"), QStringLiteral("Riferimento"), a, 120, 1140);
    txtRiferimento = CampoTesto(QStringLiteral("txtRiferimento"), a, 255, 2400, 1140, 7815);

    tabSchede = new QTabWidget(s);
    tabSchede->setObjectName(QStringLiteral("tabSchede"));
    Posiziona(tabSchede, 120, 4860, 10335, 3435);
    // Created without a parent, because addTab takes the page over together with the grid placed
    // on it.
    auto* movimenti = new QWidget;
    movimenti->setObjectName(QStringLiteral("tabMovimenti"));
    vsRighe = new FlexGrid(movimenti);
    vsRighe->setObjectName(QStringLiteral("vsRighe"));
    Posiziona(vsRighe, 60, 60, 10155, 2865);
    tabSchede->addTab(movimenti, QStringLiteral("Movimenti"));
    auto* immagine = new QWidget;
    immagine->setObjectName(QStringLiteral("tabImmagine"));
    lblImmagine = Etichetta(QStringLiteral("lblImmagine"), QStringLiteral("Immagine"), immagine, 120, 120);
    lblImmagine->setCursor(Qt::PointingHandCursor);
    txtImmagine = CampoTesto(QStringLiteral("txtImmagine"), immagine, 0, 1080, 120, 9075);
    imgAnteprima = new QLabel(immagine);
    imgAnteprima->setObjectName(QStringLiteral("imgAnteprima"));
    imgAnteprima->setScaledContents(true);
    // Centred in the tab's width: (10335 - 2400) / 2 gives 3967. The caption below uses the same
    // formula with its own width, so the two share one axis.
    Posiziona(imgAnteprima, (10335 - 2400) / 2, 540, 2400, 2400);
    imgAnteprima->setVisible(false);   // until a picture is read: the caption below stands in
    lblAnteprima = new QLabel(QStringLiteral("Anteprima non disponibile"), immagine);
    lblAnteprima->setObjectName(QStringLiteral("lblAnteprima"));
    lblAnteprima->setAlignment(Qt::AlignCenter);
    Posiziona(lblAnteprima, (10335 - 3000) / 2, 1560, 3000, 315);
    tabSchede->addTab(immagine, QStringLiteral("Immagine"));
    // The surface must hold the lowest control: the tabs start at 4860 and are 3435 high, so they
    // end at 8295, inside 8400.
    DimensioneSuperficie(10710, 8400);
}

void frmCespiti::collegaCampi() {
    FormEvents* ev = eventi();
    CampoDati(cmbStato, QStringLiteral("Indicare lo stato in cui si trova il cespite."), false);
    CampoDati(txtCodiceCategoria, QStringLiteral(" Codice Categoria (F4 = Lista) (F3 = Esegue programma)"));
    // Besides the highlight and the hint, remembers the code as it was on entry. validaCategoria
    // compares with it to tell a changed code from a field merely passed through.
    ev->onGotFocus(txtCodiceCategoria, [this] {
        mrc::EvidenziaCampo(txtCodiceCategoria);
        MsgBar(QStringLiteral(" Codice Categoria (F4 = Lista) (F3 = Esegue programma)"));
        m_categoriaEntrata = txtCodiceCategoria->text().trimmed();
        m_categoriaEntrataValida = true;
    });
    ev->onKeyDown(txtCodiceCategoria, [this](int& KeyCode, int Shift) {
        // A key pressed with a modifier is left to others. For F4 and F3, setting KeyCode to 0
        // marks the key as used, so it is not handled again.
        if (Shift != 0) return;
        if (KeyCode == vbkey::vbKeyF4) {
            KeyCode = 0;
            f4Categoria();
        } else if (KeyCode == vbkey::vbKeyF3) {
            KeyCode = 0;
            // The code is put in its normal form before the category window opens. Without a main
            // frame the key does nothing more.
            txtCodiceCategoria->setText(mcr::FormattaCodiceCategoria(Variant(txtCodiceCategoria->text())));
            if (MainFrame* m = mainFrame()) m->Esegui_Comando_Form(QStringLiteral("mnuCategorieCespiti"));
        }
    });
    ev->onClick(lblCodiceCategoria, [this] {
        // The label still takes clicks while the field is disabled, so the state of the field has
        // to be tested here.
        if (txtCodiceCategoria->isEnabled()) f4Categoria();
    });
    ev->onValidate(txtCodiceCategoria, [this](bool& Cancel) { validaCategoria(Cancel); });

    const char* const hintPerc[] = {" Indicare la percentuale per l'ammortamento ordinario fiscale",
                                    " Indicare la percentuale per l'ammortamento anticipato fiscale",
                                    " Indicare la percentuale per l'ammortamento ordinario civilistico",
                                    " Indicare la percentuale per l'ammortamento anticipato civilistico",
                                    " Indicare la percentuale di deducibilità prevista per il cespite"};
    // Runs in step with hintPerc: the hint at position i belongs to the field at position i. A
    // sixth rate needs an entry in both and a higher loop bound.
    QLineEdit* const perc[] = {txtPercAmmOrdFisc, txtPercAmmAntFisc, txtPercAmmOrdCiv, txtPercAmmAntCiv, txtPercDeducFisc};
    for (int i = 0; i < 5; ++i) {
        // A local copy that the handlers capture by value. They run long after the loop has ended,
        // so a captured reference would point to nothing.
        QLineEdit* p = perc[i];
        const QString hint = QString::fromUtf8(hintPerc[i]);
        CampoDati(p, QString(), false);
        ev->onGotFocus(p, [this, p, hint] {
            MsgBar(hint);
            mfc::EvidenziaCampo(p);
        });
        ev->onKeyDown(p, [p](int& k, int) { mfc::KeyDownDecimale(p, k); });
        // The decimal key routine writes the text itself, which is no edit of the
        // field's own: the change is marked here.
        ev->onKeyPress(p, [this, p](int& k) {
            const QString prima = p->text();
            mfc::KeyPressDecimale(p, k);
            if (p->text() != prima) DatiModificati = true;
        });
        // The check runs when the field is about to be left and may hold the user there through
        // Cancel; the formatting below follows once the focus has gone.
        ev->onValidate(p, [p](bool& Cancel) { mfc::ValidatePercentuale(p, Cancel); });
        ev->onLostFocus(p, [p] { mfc::LostFocusPercentuale(p); });
    }
    CampoDati(txtLimiteAmmortizzFisc,
              QStringLiteral(" Indicare il limite massimo per l'ammortamento fiscale (lasciare il campo a zero se non è "
                             "presente alcun limite)"),
              false);
    // The amount box reports edits through its own signal, so the change flag is raised here.
    connect(txtLimiteAmmortizzFisc, &CampoComposto::Change, this, [this] { DatiModificati = true; });
    CampoDati(chkFlagAmmIntegraleFisc,
              QStringLiteral("Indicare se per l'ammortamento fiscale si desidera eseguire l'ammortamento integrale nel "
                             "primo anno."),
              false);
    CampoDati(chkFlagUsato, QStringLiteral("Apporre il flag a questo campo se il cespite stato acquistato usato"), false);
    CampoDati(chkFlagManutenzioneContr,
              QStringLiteral("Apporre il flag a questo campo se il cespite in manutenzione contrattuale"), false);

    CampoDati(txtCodiceCespiteCorr, QStringLiteral(" Codice cespite correlato (F4 = Lista) (F3 = Esegue programma)"));
    // Same keys as the category field, but F3 opens a further asset window, since a related asset
    // belongs to the same register.
    ev->onKeyDown(txtCodiceCespiteCorr, [this](int& KeyCode, int Shift) {
        if (Shift != 0) return;
        if (KeyCode == vbkey::vbKeyF4) {
            KeyCode = 0;
            f4Collegato();
        } else if (KeyCode == vbkey::vbKeyF3) {
            KeyCode = 0;
            f3Collegato();
        }
    });
    ev->onClick(lblCodiceCespiteCorr, [this] {
        if (txtCodiceCespiteCorr->isEnabled()) f4Collegato();
    });
    ev->onValidate(txtCodiceCespiteCorr, [this](bool& Cancel) { validaCollegato(Cancel); });
    CampoDati(txtSerialNumber, QStringLiteral(" Digitare il serial number del cespite"));
    CampoDati(txtUbicazione, QStringLiteral(" Digitare l'ubicazione del cespite"));
    CampoDati(txtRiferimento, QStringLiteral(" Digitare un riferimento/nota associato al cespite"));
    CampoDati(txtImmagine, QStringLiteral(" Immagine del bene"));
    // The picture is read when the field is left, not at each typed character, as half a path
    // names no file or the wrong one.
    ev->onLostFocus(txtImmagine, [this] {
        mrc::RipristinaCampo(txtImmagine);
        AggiornaAnteprima();
    });
    ev->onClick(lblImmagine, [this] {
        if (txtImmagine->isEnabled()) sfoglia();
    });
    // Both ways of opening a line end in ApriMovimento, which takes the row from the grid's
    // current cell rather than from the signal.
    connect(vsRighe, &FlexGrid::GridDblClick, this, [this] { ApriMovimento(); });
    vsRighe->setInvioComeDoppioClic(true);
}

// ---- Fields ----

void frmCespiti::ValidaChiave(bool& Cancel) {
    Cancel = false;
    // The text is written back only if the normal form differs, because setText moves the cursor
    // to the end and drops the undo history even when the text is the same.
    const QString c = mcr::FormattaCodiceCespite(Variant(txtCodiceCespite->text()));
    if (c != txtCodiceCespite->text()) txtCodiceCespite->setText(c);
}

void frmCespiti::PreparaChiave() {
    // Does the same as the check of the field, for the paths that use the code without leaving the
    // field. Cancel can be ignored, as ValidaChiave never sets it to true.
    bool Cancel = false;
    ValidaChiave(Cancel);
}

void frmCespiti::validaCategoria(bool& Cancel) {
    // Works in three steps: the code is put in its normal form, its description is looked up, and
    // the four rates are copied from the category if the code is a new one. A refused code stops
    // after the second step, so the rates stay as they were.
    Cancel = false;
    const QString codice = mcr::FormattaCodiceCategoria(Variant(txtCodiceCategoria->text()));
    if (codice != txtCodiceCategoria->text()) txtCodiceCategoria->setText(codice);
    ControlloCampo campo(txtCodiceCategoria);
    txtDescrizioneCategoria->setText(
        vb::AsText(m_categorie->GetDescrizioneCategoria(Variant(codice), &Cancel, &campo)));
    if (Cancel) return;
    // The rates are the category's only when the code changed since the field was entered.
    const bool invariato = m_categoriaEntrataValida && codice == m_categoriaEntrata;
    // The remembered code serves for one check. Entering with A1 and leaving with A1 keeps rates
    // that the user changed by hand; leaving with B2 loads those of B2. A later check without a
    // new entry counts as a change, even for the same code.
    m_categoriaEntrataValida = false;
    if (invariato) return;
    // The call fills ten outputs but only the four rates are used here. The deductible percentage
    // and the limit are not copied from the category: they stay as typed for this asset.
    Variant des, natura, ordFisc, antFisc, ordCiv, antCiv, s1, s2, s3, s4;
    if (!m_categorie->GetParametriCategoria(Variant(codice), des, natura, ordFisc, antFisc, ordCiv, antCiv, s1, s2, s3, s4))
        return;
    txtPercAmmOrdFisc->setText(Percentuale(ordFisc));
    txtPercAmmAntFisc->setText(Percentuale(antFisc));
    txtPercAmmOrdCiv->setText(Percentuale(ordCiv));
    txtPercAmmAntCiv->setText(Percentuale(antCiv));
}

void frmCespiti::f4Categoria() {
    // Removes the highlight while the list is open; it is put back at the end together with the
    // focus.
    mrc::RipristinaCampo(txtCodiceCategoria);
    // Read before the list opens, so that the search starts from what the user had typed.
    const QString testo = txtCodiceCategoria->text();
    txtCodiceCategoria->setText(
        ApriListaF4([&](clsF4Ravo& f4) { return f4.F4_CespitiCategorie(Variant(testo), Variant(qint32(1))); }));
    // The text was set by code, so the check is called by hand to refresh the description and the
    // rates. Its refusal is not used, because the focus goes back to the field in either case.
    bool Cancel = false;
    validaCategoria(Cancel);
    mrc::EvidenziaCampo(txtCodiceCategoria);
    mfc::ImpostaFocus(txtCodiceCategoria);
}

void frmCespiti::validaCollegato(bool& Cancel) {
    // Like validaCategoria but without anything to copy: only the description follows the code. It
    // is written also when the code is refused, so the text shown does not stay that of the
    // previous asset.
    Cancel = false;
    const QString codice = mcr::FormattaCodiceCespite(Variant(txtCodiceCespiteCorr->text()));
    if (codice != txtCodiceCespiteCorr->text()) txtCodiceCespiteCorr->setText(codice);
    ControlloCampo campo(txtCodiceCespiteCorr);
    txtDesCespiteCorr->setText(vb::AsText(m_cespiti->GetDescrizioneCespite(Variant(codice), &Cancel, &campo)));
}

void frmCespiti::f4Collegato() {
    mrc::RipristinaCampo(txtCodiceCespiteCorr);
    const QString testo = txtCodiceCespiteCorr->text();
    txtCodiceCespiteCorr->setText(
        ApriListaF4([&](clsF4Ravo& f4) { return f4.F4_Cespiti(Variant(testo), Variant(qint16(1))); }));
    // Checked by hand for the same reason as after the category list: the description has to
    // follow the code just chosen.
    bool Cancel = false;
    validaCollegato(Cancel);
    mrc::EvidenziaCampo(txtCodiceCespiteCorr);
    mfc::ImpostaFocus(txtCodiceCespiteCorr);
}

void frmCespiti::f3Collegato() {
    const QString codice = mcr::FormattaCodiceCespite(Variant(txtCodiceCespiteCorr->text()));
    // The field shows the normal form before the other window opens, so both windows work with the
    // same code.
    txtCodiceCespiteCorr->setText(codice);
    // Lives to the end of the method and so covers the opening of the second window.
    Clessidra c;
    mrc::ApriFinestraCollegata(QStringLiteral("frmCespiti"), this, txtCodiceCespiteCorr, codice);
}

void frmCespiti::sfoglia() {
    // Preselects the jpg filter, although the list of filters starts with all files. The text must
    // equal one of the entries below exactly to have an effect.
    QString filtro = QStringLiteral("File jpg (*.jpg)");
    const QString scelto = QFileDialog::getOpenFileName(
        this, QString(), txtImmagine->text(),
        QStringLiteral("Tutti Files (*.*);;File jpg (*.jpg);;File bmp (*.bmp)"), &filtro,
        QFileDialog::ReadOnly);
    // Closing the dialog without a choice gives an empty name: path, change flag and preview stay
    // as they were.
    if (scelto.isEmpty()) return;
    txtImmagine->setText(scelto);
    // The path was set by code and not typed, so the change is marked here.
    DatiModificati = true;
    AggiornaAnteprima();
}

void frmCespiti::AggiornaAnteprima() {
    // Starts from the state without a picture. Each return below then leaves the caption visible
    // and no trace of the previous asset's picture.
    imgAnteprima->clear();
    imgAnteprima->setVisible(false);
    lblAnteprima->setVisible(true);
    const QString percorso = txtImmagine->text().trimmed();
    if (percorso.isEmpty()) return;
    // The path comes from the company's data: only a regular file of sensible size
    // is read, as a picture and nothing else (a FIFO or a device would block).
    const QFileInfo info(percorso);
    // The limit is 64 * 1024 * 1024 = 67108864 bytes; a file of exactly that size is still read.
    // Size and kind are tested before the content is loaded into memory.
    if (!info.isFile() || info.size() > kMassimoImmagine) return;
    // Through the one reader of a chosen file: the path may be a company's database
    // this program holds, whose lock a plain read and close would drop.
    QByteArray dati;
    if (!db::LeggiFile(percorso, dati)) return;
    // The buffer refers to dati without copying it, so dati has to outlive the reader, as the
    // order of the declarations ensures.
    QBuffer buffer(&dati);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lettore(&buffer);
    // Applies the orientation stored in the picture, so that a photo taken with the camera turned
    // is shown upright.
    lettore.setAutoTransform(true);
    const QImage img = lettore.read();
    // Content that is no readable picture gives a null image, and the caption stays.
    if (img.isNull()) return;
    imgAnteprima->setPixmap(QPixmap::fromImage(img));
    imgAnteprima->setVisible(true);
    lblAnteprima->setVisible(false);
}

// ---- Record hooks ----

bool frmCespiti::CaricaRecord(const QString& codice) {
    db::Recordset T;
    // The movements are looked up later by the code in the field, not by this argument, so the
    // field must already hold the code when this method runs.
    const bool trovato = m_cespiti->LocalizzaRecord(T, Variant(codice), clientID(), hWnd());
    if (trovato) {
        // The two readers supply a default for an empty column: an empty text or a zero, so that a
        // null in the record does not reach the fields.
        const auto testo = [&](const char* c) {
            return vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(QString::fromLatin1(c)), QString()));
        };
        const auto numero = [&](const char* c) { return mcr::GetValoreCampo(T.Fields(QString::fromLatin1(c)), Variant(0)); };
        txtDescrizioneCespite->setText(testo("DescrizioneCespite"));
        txtSerialNumber->setText(testo("SerialNumber"));
        txtUbicazione->setText(testo("Ubicazione"));
        txtRiferimento->setText(testo("Riferimento"));
        txtCodiceCategoria->setText(testo("CodiceCategoria"));
        bool Cancel = false;
        // What was remembered on entry belongs to the asset shown before, so it is dropped.
        // validaCategoria then copies the rates of the category, and the asset's own rates are
        // written over them below: this call has to stay ahead of those lines.
        m_categoriaEntrataValida = false;
        validaCategoria(Cancel);
        txtCodiceCespiteCorr->setText(testo("CodiceCespiteCorr"));
        txtPercAmmOrdCiv->setText(Percentuale(numero("PercAmmOrdCiv")));
        txtPercAmmAntCiv->setText(Percentuale(numero("PercAmmAntCiv")));
        txtPercAmmOrdFisc->setText(Percentuale(numero("PercAmmOrdFisc")));
        txtPercAmmAntFisc->setText(Percentuale(numero("PercAmmAntFisc")));
        txtLimiteAmmortizzFisc->SetText(mcr::FormattaImporto(numero("LimiteAmmortizzFisc")));
        txtPercDeducFisc->setText(Percentuale(numero("PercDeducFisc")));
        const int stato = mcr::ConvertiInLong(numero("IndStato"));
        // A state outside 0 to 4, for example 7, shows as "Non definito", and a later save stores
        // 0 in its place.
        cmbStato->setCurrentIndex(stato >= 0 && stato <= 4 ? stato : 0);
        chkFlagUsato->setChecked(mcr::ConvertiInDouble(numero("FlagUsato")) != 0);
        chkFlagManutenzioneContr->setChecked(mcr::ConvertiInDouble(numero("FlagManutenzioneContr")) != 0);
        chkFlagAmmIntegraleFisc->setChecked(mcr::ConvertiInDouble(numero("FlagAmmIntegraleFisc")) != 0);
        txtImmagine->setText(vb::AsText(mcr::GetValoreCampo(T.Fields(QStringLiteral("Immagine")), Variant(QString()))));
        // As with the category, the outcome is not used: a related code that no longer exists
        // leaves its description to the lookup and does not stop the load.
        Cancel = false;
        validaCollegato(Cancel);
    } else {
        // A code without a record is a new asset, which starts as "Attivo" and not as the "Non
        // definito" that Azzera_Campi sets.
        cmbStato->setCurrentIndex(1);
    }
    // Runs for a new code too, so that the lines and the picture of the asset shown before do not
    // stay on screen.
    Localizza_Record_Movimenti();
    AggiornaAnteprima();
    return trovato;
}

void frmCespiti::txtDescrizioneCespite_GotFocus() { EntraDescrizione(); }

bool frmCespiti::Verifica_campi_obbligatori() {
    // Shared refusal: sound, message, then the focus on the field at fault. It returns false so
    // that each test can return its result directly. The tests stop at the first empty field, in
    // the order code, description, category.
    const auto rifiuta = [this](QLineEdit* campo, const QString& messaggio) {
        Beep();
        MsgBox(messaggio, vbExclamation, windowTitle());
        // A disabled widget cannot take the focus, and the key field may be disabled at this
        // point, so it is enabled first.
        if (campo == txtCodiceCespite) mfc::AbilitaControllo(campo);
        mfc::ImpostaFocus(campo);
        return false;
    };
    // As they stand: a text of blanks passes.
    if (txtCodiceCespite->text().isEmpty())
        return rifiuta(txtCodiceCespite, QStringLiteral("Il codice e' un campo obbligatorio."));
    if (txtDescrizioneCespite->text().isEmpty())
        return rifiuta(txtDescrizioneCespite, QStringLiteral("La DescrizioneCespite e' un campo obbligatorio."));
    if (txtCodiceCategoria->text().isEmpty())
        return rifiuta(txtCodiceCategoria, QStringLiteral("La categoria e' un campo obbligatorio."));
    return true;
}

bool frmCespiti::Salva_Record(bool& Cancel) {
    // Texts and numbers are converted by the two helpers, so the columns get a string or a double
    // however the field was filled. The amount of the limit comes from the box's own Text.
    const auto testo = [](const QLineEdit* e) { return Variant(mcr::ConvertiInStringa(Variant(e->text()))); };
    const auto numero = [](const QString& t) { return Variant(mcr::ConvertiInDouble(Variant(t))); };
    DatiCespite d;
    d.codiceCespite = testo(txtCodiceCespite);
    d.DescrizioneCespite = testo(txtDescrizioneCespite);
    d.SerialNumber = testo(txtSerialNumber);
    d.Ubicazione = testo(txtUbicazione);
    d.Riferimento = testo(txtRiferimento);
    d.codiceCategoria = testo(txtCodiceCategoria);
    d.CodiceCespiteCorr = testo(txtCodiceCespiteCorr);
    d.PercAmmOrdCiv = numero(txtPercAmmOrdCiv->text());
    d.PercAmmAntCiv = numero(txtPercAmmAntCiv->text());
    d.percAmmOrdFisc = numero(txtPercAmmOrdFisc->text());
    d.percAmmAntFisc = numero(txtPercAmmAntFisc->text());
    d.limiteAmmortizzFisc = numero(txtLimiteAmmortizzFisc->Text());
    d.percDeducFisc = numero(txtPercDeducFisc->text());
    // Stores the position in the state list, so "Ceduto" goes in as 4.
    d.IndStato = Variant(qint32(cmbStato->currentIndex()));
    // Flags are written as 1 or 0, while CaricaRecord ticks the box for any value other than 0. A
    // stored -1 is therefore shown as ticked and becomes 1 at the next save.
    d.FlagUsato = Variant(qint32(chkFlagUsato->isChecked() ? 1 : 0));
    d.FlagManutenzioneContr = Variant(qint32(chkFlagManutenzioneContr->isChecked() ? 1 : 0));
    d.FlagAmmIntegraleFisc = Variant(qint32(chkFlagAmmIntegraleFisc->isChecked() ? 1 : 0));
    d.Immagine = testo(txtImmagine);
    // The last argument tells the data class whether this is a new code, and RigheSalvate depends
    // on the same RecordNuovo to decide whether there is a row to name.
    return m_cespiti->SalvaRecord(d, clientID(), hWnd(), Cancel, false, RecordNuovo());
}

std::vector<FormAnagrafica::RigaRegistrata> frmCespiti::RigheSalvate() {
    // A new code only ever inserts: a row stored meanwhile is refused, never asked about.
    if (RecordNuovo()) return {};
    // The key passes through the same conversion as the code in Salva_Record, so it names exactly
    // the row that is written.
    return {RigaDi(QStringLiteral("Cespiti"),
                   registry::Chiave().Uguale(QStringLiteral("[Cespiti].[CodiceCespite]"), Variant(mcr::ConvertiInStringa(Variant(txtCodiceCespite->text())))))};
}

void frmCespiti::Azzera_Campi() {
    // The key field is emptied too, so a caller that still needs the code has to read it
    // beforehand.
    for (QLineEdit* e : {txtCodiceCespite, txtDescrizioneCespite, txtCodiceCategoria, txtDescrizioneCategoria,
                         txtPercAmmOrdFisc, txtPercAmmAntFisc, txtPercAmmOrdCiv, txtPercAmmAntCiv, txtPercDeducFisc,
                         txtCodiceCespiteCorr, txtDesCespiteCorr, txtSerialNumber, txtUbicazione, txtRiferimento,
                         txtImmagine})
        e->clear();
    txtLimiteAmmortizzFisc->SetText(QString());
    cmbStato->setCurrentIndex(0);
    for (QCheckBox* c : {chkFlagAmmIntegraleFisc, chkFlagUsato, chkFlagManutenzioneContr}) c->setChecked(false);
    // One row is the heading; the movement lines go.
    vsRighe->setRows(1);
    // Has to follow the clearing of the path, since the preview is made from that field.
    AggiornaAnteprima();
}

void frmCespiti::CancellaRecord(const QString& codice) { m_cespiti->CancellaRecord(Variant(codice)); }

bool frmCespiti::RecordVicino(QString& codice, bool successivo) { return RecordVicinoDi(*m_cespiti, codice, successivo); }

bool frmCespiti::EsisteCodice(const QString& codice) { return m_cespiti->ExistCodice(Variant(codice)); }

bool frmCespiti::RipristinaRicarica() { return m_cespiti->ExistCodice(Variant(txtCodiceCespite->text())); }

Variant frmCespiti::ListaF4(const QString& testo) { return ListeF4().F4_Cespiti(Variant(testo), Variant(qint16(1))); }

void frmCespiti::StrumentoFinestra(const QString& nome) {
    // Handles only the two tools that the constructor added; any other name passes without effect.
    if (nome == QLatin1String("mnuChiudi")) mfc::ScaricaForm(this);
    else if (nome == QLatin1String("mnuStampa")) Stampa();
}

// ---- Movements ----

void frmCespiti::Init_Griglie() {
    using RigheGriglia::Colonna;
    // Short names for the three alignments keep the column table readable: text to the left, keys
    // and dates in the centre, amounts to the right.
    constexpr int sx = FlexGrid::flexAlignLeftCenter, cx = FlexGrid::flexAlignCenterCenter,
                  dx = FlexGrid::flexAlignRightCenter;
    // The positions are used elsewhere: Localizza_Record_Movimenti fills the cells in this order,
    // the amount format goes to columns 10 and 11, and ApriMovimento reads the movement number
    // from column 0. A column added in between moves them all.
    RigheGriglia::ImpostaGriglia(vsRighe,
                                 {Colonna{QStringLiteral("N.Mov."), 600, cx}, Colonna{QStringLiteral("Riga"), 500, cx},
                                  Colonna{QStringLiteral("Data comp."), 900, cx},
                                  Colonna{QStringLiteral("Causale"), 1550, sx},
                                  Colonna{QStringLiteral("Data doc."), 900, cx},
                                  Colonna{QStringLiteral("Anno"), 400, cx, true},
                                  Colonna{QStringLiteral("Num. doc."), 800, cx},
                                  Colonna{QStringLiteral("S.Doc."), 500, sx}, Colonna{QStringLiteral("C"), 250, cx},
                                  Colonna{QStringLiteral("Ragione sociale"), 1300, sx},
                                  Colonna{QStringLiteral("Val. fiscale"), 1200, dx},
                                  Colonna{QStringLiteral("Val. civile"), 1200, dx}},
                                 QFont(QStringLiteral("Liberation Sans Narrow")));
    Formatta_Colonne_Valuta_Griglie(mrc::Decimali_importi);
}

void frmCespiti::Formatta_Colonne_Valuta_Griglie(int decimali) {
    // With decimali 2 the format ends in "##0.00"; with 0 neither point nor decimals are added.
    QString formato = QStringLiteral("###,###,###,###,##0");
    if (decimali > 0) formato += QLatin1Char('.') + QString(decimali, QLatin1Char('0'));
    vsRighe->setColFormat(10, formato);
    vsRighe->setColFormat(11, formato);
}

void frmCespiti::Localizza_Record_Movimenti() {
    // The grid's cell stays where the user was (the focus may be in it), as far as the
    // asset shown has that row.
    const int riga = vsRighe->currentRow(), colonna = vsRighe->currentColumn();
    vsRighe->setRows(1);
    db::Recordset T;
    // An asset without movements leaves the grid with its heading only.
    if (!m_cespiti->LocalizzaMovimentiCespite(T, txtCodiceCespite->text())) return;
    std::vector<QStringList> righe;
    for (; !T.Eof(); T.MoveNext()) {
        // One reader with a default, then one for each kind of column: a null number shows as 0, a
        // null text as empty and a null date as blank.
        const auto v = [&](const char* c, const Variant& def) {
            return mcr::GetValoreCampo(T.Fields(QString::fromLatin1(c)), def);
        };
        const auto n = [&](const char* c) { return vb::AsText(v(c, Variant(0))); };
        const auto t = [&](const char* c) { return vb::AsText(v(c, Variant(QString()))).trimmed(); };
        const auto d = [&](const char* c) { return mcr::DataOVuoto(v(c, Variant())); };
        righe.push_back({n("NumeroMovimento"), n("NumeroRiga"), d("DataComp"), t("DesCausale"), d("DataDocumento"),
                         n("AnnoDocumento"), n("NumeroDocumento"), t("SerieDocumento"), t("IndClienteFornitore"),
                         t("RagioneSociale"), n("ValoreFiscale"), n("ValoreCivile")});
    }
    vsRighe->AppendRows(righe);
    // The row is tested against the new content: coming from a long list with the cell on row 8 to
    // an asset whose grid has 4 rows, the cell is not set. A grid without a current cell gives -1
    // and is skipped too.
    if (riga >= 0 && riga < vsRighe->model()->rowCount()) vsRighe->setCurrentCell(riga, colonna);
}

void frmCespiti::ApriMovimento() {
    // Row 0 is the heading and here means that no line is selected.
    const int r = RigheGriglia::RigaCorrente(vsRighe);
    if (r == 0) {
        Beep();
        MsgBox(QStringLiteral("Attenzione selezionare la riga da modificare."), vbExclamation, windowTitle());
        return;
    }
    // The movement window may be destroyed when it closes; a QPointer then becomes null instead of
    // dangling.
    QPointer<QWidget> mov;
    {
        // Bound to this block, so it ends before the window is shown and the user starts to work
        // in it.
        Clessidra c;
        mov = FormRegistry::Create(QStringLiteral("frmCespitiMovimenti"));
        if (!mov) return;   // a build without the movement window
        if (auto* numero = mov->findChild<QLineEdit*>(QStringLiteral("txtNumeroMovimento")))
            numero->setText(vsRighe->TextMatrix(r, 0));
        // With the number already in its field, this runs what the window does when the user moves
        // on to the date. The direct call completes before the next line, so the title and the
        // tools are set afterwards. The handler is found by name, so it must stay invokable there.
        QMetaObject::invokeMethod(mov, "txtDataMovimento_GotFocus", Qt::DirectConnection);
        mov->setWindowTitle(windowTitle() + QStringLiteral(" -> Rettifica movimenti cespiti"));
        if (auto* barra = mov->findChild<ActiveBar*>(QStringLiteral("acbControlli"))) {
            // Tools are looked up one at a time and a missing one is skipped, so a band with fewer
            // tools is no error.
            const auto strumento = [&](const char* nome, bool visibile) {
                if (ActiveBarTool* t = barra->Tool(QStringLiteral("tlbStandard"), QString::fromLatin1(nome)))
                    t->setVisible(visibile);
            };
            // Hides the tools that lead to another record or a new one: the window was opened for
            // the single line chosen in the grid.
            for (const char* nome : {"mnuPrecedente", "mnuSuccessivo", "mnuNuovo", "mnuRipristina"}) strumento(nome, false);
            for (const char* nome : {"mnuCancella", "mnuSalvaRitorna", "mnuChiudi"}) strumento(nome, true);
            if (ActiveBarTool* t = barra->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuSalvaRitorna")))
                t->setCaption(QStringLiteral("Salva e ritorna all'anagrafica Cespiti"));
        }
    }
    mrc::MostraFiglio(mov);
    if (auto* data = mov->findChild<QWidget*>(QStringLiteral("txtDataMovimento"))) mfc::ImpostaFocus(data);
    // Blocks this window while the movement is open, so that the asset cannot be edited or closed
    // underneath it. It comes after the other window is shown and has the focus.
    setEnabled(false);
    cWaitForMDI attesa;
    // Gets both windows. What follows relies on the user having finished with the movement,
    // because it reads the stored lines again.
    attesa.setChildForm(mov, this);
    // The movement may have been changed or deleted, so the lines are reread; the cell goes back
    // to its row if that still exists.
    Localizza_Record_Movimenti();
    vsRighe->setFocus();
}

// ---- Print ----

QString frmCespiti::QueryStampaCespiti() {
    // Gives the print a plain 1 or 0: null becomes 0, and any other value than 0, such as -1,
    // becomes 1.
    const auto flag = [](const char* c) {
        return QStringLiteral("CASE WHEN coalesce(c.[%1], 0) <> 0 THEN 1 ELSE 0 END AS [%1]").arg(QString::fromLatin1(c));
    };
    // The left join keeps assets whose category is empty or not in the table; an inner join would
    // drop them from the print. Their missing category sorts as an empty text, so they come
    // together ahead of the named ones, and within a category the order is by asset code.
    return QStringLiteral("SELECT g.[CodiceCategoria] AS [CategoriaCodice], g.[DescrizioneCategoria], c.[CodiceCespite], "
                          "c.[DescrizioneCespite], c.[SerialNumber], c.[Ubicazione], c.[Riferimento], c.[CodiceCategoria], "
                          "c.[CodiceCespiteCorr], c.[PercAmmOrdCiv], c.[PercAmmAntCiv], c.[PercAmmOrdFisc], "
                          "c.[PercAmmAntFisc], c.[LimiteAmmortizzFisc], c.[PercDeducFisc], c.[IndStato], ") +
           flag("FlagUsato") + QStringLiteral(", ") + flag("FlagManutenzioneContr") + QStringLiteral(", ") +
           flag("FlagAmmIntegraleFisc") +
           QStringLiteral(", c.[Immagine] FROM [Cespiti] c LEFT JOIN [CespitiCategorie] g ON g.[CodiceCategoria] = "
                          "c.[CodiceCategoria] ORDER BY coalesce(g.[CodiceCategoria], ''), c.[CodiceCespite]");
}

void frmCespiti::Stampa() {
    clsKelmo k;
    k.setMostraReport(true);
    k.settitoloReport(QStringLiteral("STAMPA CESPITI"));
    k.setnomeReport(mrc::PathApplicazione() + QStringLiteral("/Stampa cespiti.xml"));
    // Without a destination nothing is queried, and a report that cannot be connected ends the
    // print one step later.
    if (k.SelectPrintDestination() == 0) return;
    QString sql = QueryStampaCespiti();
    if (!k.ConnectReportToDB(mrc::ArchivioAzienda, sql, QString())) return;
    // The names are those of the report's fields, which are equal to the names of the controls in
    // this window. Rates are printed with two decimals, as on screen, while the limit below
    // follows the decimals set for amounts.
    for (const char* campo : {"txtPercAmmOrdFisc", "txtPercAmmAntFisc", "txtPercAmmOrdCiv", "txtPercAmmAntCiv", "txtPercDeducFisc"})
        k.SetOutputFormatCampo(QString::fromLatin1(campo), mrc::GetFormatoNumero(2));
    k.SetOutputFormatCampo(QStringLiteral("txtLimiteAmmortizzFisc"), mrc::GetFormatoNumero(mrc::Decimali_importi));
    k.SetTestoParametro(QStringLiteral("@elaboratopresso"), mrc::TestoElaboratoPresso());
    k.ShowReport(window());
}

} // namespace ravo::client
