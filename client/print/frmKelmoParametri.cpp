// The text-print parameters window; see frmKelmoParametri.h.
#include "print/frmKelmoParametri.h"
#include "common/modComuniRavo.h"
#include "controls/ActiveBar.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/LunghezzaMassima.h"
#include "fields/modFormattazioneCampi.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSettings>
#include <QVBoxLayout>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;

namespace {

// Keys are built as this prefix plus a name, for example "Parametri Stampa/FontName"; the slash
// makes the first part a QSettings group. leggi and SalvaImpostazioni share it, so changing it
// leaves values already stored under the old group unread.
const QString kSezione = QStringLiteral("Parametri Stampa/");
// Serves as the small preset, as the default when no face is stored, and as the replacement for a
// stored face that is not accepted.
const QString kCourier = QStringLiteral("Courier New");
const QString kTitolo = QStringLiteral("Parametri di stampa");

// QSettings cannot be copied, so this must return a temporary that directly initialises the
// caller's object. Reader and writer both come here and therefore open the same store.
QSettings impostazioni()
{
    return QSettings(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
}

// The default applies only when the key is absent: a key stored with an empty value comes back as
// empty text, not as def.
QString leggi(const QString& chiave, const QString& def)
{
    QSettings s = impostazioni();
    const QString k = kSezione + chiave;
    return s.contains(k) ? s.value(k).toString() : def;
}

// Pads the left half to 65 characters, which puts the bar at index 65 and leaves 65 more for the
// right half of a 131-column line. leftJustified does not truncate, so a longer left half would
// push the bar to the right.
QString riga(const QString& sinistra, const QString& destra)
{
    return sinistra.leftJustified(65) + QStringLiteral("|") + destra;
}

// The result is 63 characters wide: 1 + 10 + 1 + 35 + 1 + 15, short enough for the 65 that riga
// allows. The three texts go through one arg call, so a percent sign inside a description would
// not be taken for a placeholder.
QString voce(const char* codice, const char* descrizione)
{
    return QStringLiteral(" %1 %2 %3")
        .arg(QString::fromLatin1(codice).leftJustified(10), QString::fromLatin1(descrizione).leftJustified(35),
             QStringLiteral("0,00").rightJustified(15));
}

// A page of a 131-column balance-sheet print of a sample company.
QString paginaCampione()
{
    QStringList r;
    // The ruler is 131 characters long, counted from 0 to 130, the same width as the lines of =
    // and - below.
    r << QStringLiteral("0----+----10---+----20---+----30---+----40---+----50---+----60---+----70---+----80---+----90---+"
                        "----100--+----110--+----120--+--130");
    // The three parts add up to the page width: 40 + 81 + 10 = 131.
    r << QStringLiteral("DITTA DIMOSTRATIVA S.R.L.").leftJustified(40)
            + QStringLiteral("BILANCIO DI VERIFICA DAL 01/01/2026 AL 31/12/2026").leftJustified(81) + QStringLiteral("Pag.     1");
    r << QString();
    r << QString(53, QLatin1Char(' ')) + QStringLiteral("SITUAZIONE PATRIMONIALE");
    r << QString(131, QLatin1Char('='));
    r << riga(QString(28, QLatin1Char(' ')) + QStringLiteral("ATTIVITA'"), QString(27, QLatin1Char(' ')) + QStringLiteral("PASSIVITA'"));
    // "Descrizione" starts at index 12 of its half, where voce also starts the description: one
    // blank, ten for the code, one blank.
    r << riga(QStringLiteral(" Codice     Descrizione") + QString(30, QLatin1Char(' ')) + QStringLiteral("Importo"),
              QStringLiteral(" Codice     Descrizione") + QString(30, QLatin1Char(' ')) + QStringLiteral("Importo"));
    r << QString(131, QLatin1Char('-'));
    // attivo and passivo are printed side by side by index, so both need the same number of rows,
    // and the loop bound of 5 has to change with them.
    static const char* const attivo[5][2] = {{"01.01.001", "Cassa contanti"}, {"01.02.001", "Banca c/c"},
                                             {"02.01.001", "Crediti verso clienti"}, {"03.01.001", "Rimanenze merci"},
                                             {"04.01.001", "Impianti e macchinari"}};
    static const char* const passivo[5][2] = {{"20.01.001", "Capitale sociale"}, {"21.01.001", "Debiti verso fornitori"},
                                              {"22.01.001", "Erario c/IVA"}, {"23.01.001", "Fondo ammortamento"},
                                              {"24.01.001", "Ratei e risconti passivi"}};
    for (int i = 0; i < 5; ++i)
        r << riga(voce(attivo[i][0], attivo[i][1]), voce(passivo[i][0], passivo[i][1]));
    r << QString(131, QLatin1Char('-'));
    return r.join(QLatin1Char('\n'));
}

} // namespace

// Picks the face for the large preset in three steps: the preferred family if EsisteFont accepts
// it, then the first fixed-pitch family that looks condensed, then a fixed name. The last step
// does not check that the family is installed, so the result is never empty but may name a missing
// font.
QString frmKelmoParametri::CarattereGrande()
{
    const QString proprio = QStringLiteral("NK57 Monospace Cd Rg");
    if (mcr::EsisteFont(proprio))
        return proprio;
    const QStringList famiglie = QFontDatabase::families();
    for (const QString& f : famiglie) {
        if (!QFontDatabase::isFixedPitch(f))
            continue;
        // The blank in " Cd" ties the match to the start of a word, so a family that merely has
        // "cd" inside a word is not taken as condensed.
        bool stretto = f.contains(QStringLiteral("Cond"), Qt::CaseInsensitive)
            || f.contains(QStringLiteral(" Cd"), Qt::CaseInsensitive) || f.contains(QStringLiteral("Narrow"), Qt::CaseInsensitive);
        // Some families keep a plain name and offer the narrow shape only as a style, so the style
        // names are searched too.
        for (const QString& stile : QFontDatabase::styles(f))
            stretto = stretto || stile.contains(QStringLiteral("Condensed"), Qt::CaseInsensitive);
        if (stretto)
            return f;
    }
    return QStringLiteral("Liberation Mono");
}

frmKelmoParametri::frmKelmoParametri(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKelmoParametri"));
    setWindowTitle(kTitolo);
    setModal(true);

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuSmallFont"), QStringLiteral("Caratteri piccoli"));
    b->addTool(QStringLiteral("mnuBigFont"), QStringLiteral("Caratteri grandi"));
    b->addTool(QStringLiteral("mnuOk"), QStringLiteral("&OK"));
    b->addTool(QStringLiteral("mnuAnnulla"), QStringLiteral("&Annulla"));

    auto* v = new QVBoxLayout(this);
    auto* fraParametri = new QGroupBox(this);
    fraParametri->setObjectName(QStringLiteral("fraParametri"));
    auto* g = new QGridLayout(fraParametri);
    auto etichetta = [fraParametri](const char* nome, const QString& testo) {
        auto* l = new QLabel(testo, fraParametri);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    cmbFontName = new QComboBox(fraParametri);
    cmbFontName->setObjectName(QStringLiteral("cmbFontName"));
    // Both combos must be editable: setCurrentText on an editable combo shows any text, while on a
    // fixed list it would ignore a stored face or size that is not among the items.
    cmbFontName->setEditable(true);
    cmbFontSize = new QComboBox(fraParametri);
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    cmbFontSize->setEditable(true);
    chkFontBold = new QCheckBox(QStringLiteral("Grassetto"), fraParametri);
    chkFontBold->setObjectName(QStringLiteral("chkFontBold"));
    chkFontItalic = new QCheckBox(QStringLiteral("Corsivo"), fraParametri);
    chkFontItalic->setObjectName(QStringLiteral("chkFontItalic"));
    txtRighePagina = new QLineEdit(fraParametri);
    txtRighePagina->setObjectName(QStringLiteral("txtRighePagina"));
    txtRighePagina->setMaximumWidth(60);
    ImpostaMaxLength(txtRighePagina, 3);
    txtScaleOutput = new QLineEdit(fraParametri);
    txtScaleOutput->setObjectName(QStringLiteral("txtScaleOutput"));
    txtScaleOutput->setMaximumWidth(60);
    ImpostaMaxLength(txtScaleOutput, 3);
    vscScaleOutput = new QScrollBar(Qt::Vertical, fraParametri);
    vscScaleOutput->setObjectName(QStringLiteral("vscScaleOutput"));
    // A new scroll bar stands at 0, so setting this range moves it to 1 and emits valueChanged.
    // The handler that copies the value into txtScaleOutput is connected further down and does not
    // see that change.
    vscScaleOutput->setRange(1, 100);
    // Keeping the bar as tall as the text field makes it act as a pair of up and down arrows
    // beside the number.
    vscScaleOutput->setFixedHeight(txtScaleOutput->sizeHint().height());
    g->addWidget(etichetta("lblFontName", QStringLiteral("Carattere")), 0, 0);
    g->addWidget(cmbFontName, 0, 1, 1, 3);
    g->addWidget(etichetta("lblFontSize", QStringLiteral("Dimensione")), 1, 0);
    g->addWidget(cmbFontSize, 1, 1);
    g->addWidget(chkFontBold, 1, 2);
    g->addWidget(chkFontItalic, 1, 3);
    g->addWidget(etichetta("lblRighePagina", QStringLiteral("Righe per pagina per le stampe")), 2, 0);
    g->addWidget(txtRighePagina, 2, 1);
    g->addWidget(etichetta("lblScaleOutput", QStringLiteral("Fattore di scala richiesto al driver di stampa")), 3, 0);
    auto* scala = new QHBoxLayout;
    scala->addWidget(txtScaleOutput);
    scala->addWidget(vscScaleOutput);
    scala->addWidget(etichetta("lblPercento", QStringLiteral("%")));
    scala->addStretch();
    g->addLayout(scala, 3, 1, 1, 3);
    v->addWidget(fraParametri);

    auto* fraAnteprima = new QGroupBox(QStringLiteral("Anteprima"), this);
    fraAnteprima->setObjectName(QStringLiteral("fraAnteprima"));
    auto* ga = new QVBoxLayout(fraAnteprima);
    txtAnteprima = new QPlainTextEdit(fraAnteprima);
    txtAnteprima->setObjectName(QStringLiteral("txtAnteprima"));
    // Wrapping would break the 131-column sample lines and hide how the chosen font lines up the
    // columns.
    txtAnteprima->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtAnteprima->setReadOnly(true);
    // The text is set once; later changes of font, size or style only replace the font of the
    // widget.
    txtAnteprima->setPlainText(paginaCampione());
    txtAnteprima->setMinimumSize(640, 220);
    ga->addWidget(txtAnteprima);
    v->addWidget(fraAnteprima, 1);

    stbStato = new StatusBar(this);
    stbStato->setObjectName(QStringLiteral("stbStato"));
    stbStato->setSizeGripEnabled(false);
    stbStato->AddPanel(QStringLiteral("pnlMessaggi"));
    v->addWidget(stbStato);
    acbControlli->attach(static_cast<QWidget*>(this));
    modRavoClient::ImpostaScorciatoieTastiera(acbControlli);

    FormEvents* fe = FormEvents::install(this);
    // Ties a status bar hint to a control's focus. With evidenzia true the highlight set on entry
    // is paired with a reset on exit, so the two handlers must be registered together.
    auto suggerimento = [this, fe](QWidget* w, const QString& testo, bool evidenzia) {
        fe->onGotFocus(w, [this, w, testo, evidenzia] {
            MsgBar(testo);
            if (evidenzia)
                modRavoClient::EvidenziaCampo(w);
        });
        if (evidenzia)
            fe->onLostFocus(w, [w] { modRavoClient::RipristinaCampo(w); });
    };
    suggerimento(cmbFontName, QStringLiteral("Indicare lo stile del carattere per le stampa."), false);
    suggerimento(cmbFontSize, QStringLiteral("Indicare la dimensione del carattere per le stampa."), false);
    suggerimento(chkFontBold, QStringLiteral("Indicare se il carattere deve essere grassetto."), false);
    suggerimento(chkFontItalic, QStringLiteral("Indicare se il carattere deve essere corsivo."), false);
    suggerimento(txtRighePagina, QStringLiteral("Indicare il numero di righe di pagina da proporre per le stampa."), true);
    // Registered by hand because this field gets the highlight without a hint; the status bar
    // keeps the previous text while it has the focus.
    fe->onGotFocus(txtScaleOutput, [this] { modRavoClient::EvidenziaCampo(txtScaleOutput); });
    fe->onLostFocus(txtScaleOutput, [this] { modRavoClient::RipristinaCampo(txtScaleOutput); });
    // None of the three validation handlers touches its bool argument. Bad input is corrected in
    // place instead: a size of 4 becomes 6 when the field is validated.
    fe->onValidate(cmbFontName, [this](bool&) { AggiornaAnteprima(); });
    fe->onValidate(cmbFontSize, [this](bool&) { validaDimensione(); });
    fe->onValidate(txtRighePagina, [this](bool&) { validaRighe(); });
    fe->onKeyPress(txtRighePagina, [this](int& k) { mfc::KeyPressSoloCifre(txtRighePagina, k); });
    fe->onKeyPress(txtScaleOutput, [this](int& k) { mfc::KeyPressSoloCifre(txtScaleOutput, k); });
    fe->onFormKeyPress([this](int& k) { mfc::KeyPressFormOk(this, k); });
    // activated and clicked fire on user actions, not on setCurrentText or setChecked. Code that
    // changes these controls itself must therefore call AggiornaAnteprima afterwards, as preset
    // and this constructor do.
    connect(cmbFontName, &QComboBox::activated, this, [this] { AggiornaAnteprima(); });
    connect(cmbFontSize, &QComboBox::activated, this, [this] { AggiornaAnteprima(); });
    connect(chkFontBold, &QCheckBox::clicked, this, [this] { AggiornaAnteprima(); });
    connect(chkFontItalic, &QCheckBox::clicked, this, [this] { AggiornaAnteprima(); });
    connect(vscScaleOutput, &QScrollBar::valueChanged, this, [this](int n) {
        if (n > 0)
            txtScaleOutput->setText(QString::number(n));
    });
    // Tools are told apart by the names given to addTool above; a name changed in one place only
    // would leave its button without effect.
    connect(acbControlli, &ActiveBar::ToolClick, this, [this, fe](ActiveBarTool* t) {
        const QString& n = t->Name();
        if (n == QLatin1String("mnuAnnulla")) {
            reject();
        } else if (n == QLatin1String("mnuSmallFont")) {
            // The arguments are face, point size and lines per page: the small preset asks for 110
            // lines at size 7, the large one below for 77 at size 8.
            preset(kCourier, QStringLiteral("7"), QStringLiteral("110"));
        } else if (n == QLatin1String("mnuBigFont")) {
            preset(CarattereGrande(), QStringLiteral("8"), QStringLiteral("77"));
        } else if (n == QLatin1String("mnuOk")) {
            // A tool can be chosen while a field is still being edited, so that field is validated
            // first, and a false result keeps Ok from running.
            if (fe->ValidateActiveControl())
                Ok();
        }
    });

    // The order matters: filling the lists selects their first items, which the stored values then
    // replace, and the preview is drawn last from the final values. Loading the settings first
    // would lose the stored face and size.
    CaricaElenchiCaratteri();
    CaricaImpostazioni();
    AggiornaAnteprima();
    MsgBar(QString());
}

void frmKelmoParametri::CaricaElenchiCaratteri()
{
    // The installed families, and the names the presets and the defaults use, each once.
    QStringList facce = QFontDatabase::families();
    facce.removeAll(QStringLiteral("Printer Font"));
    // The comparison ignores case, so an installed "courier new" is not listed again as "Courier
    // New". Both names are added even when not installed, so the presets always find their face in
    // the list.
    for (const QString& f : {kCourier, CarattereGrande()})
        if (!facce.contains(f, Qt::CaseInsensitive))
            facce << f;
    facce.removeDuplicates();
    facce.sort(Qt::CaseInsensitive);
    cmbFontName->addItems(facce);
    cmbFontName->setCurrentIndex(facce.isEmpty() ? -1 : 0);
    // The list starts at 6, the smallest size validaDimensione accepts. Other sizes can still be
    // typed.
    for (const char* d : {"6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36",
                          "48", "72"})
        cmbFontSize->addItem(QLatin1String(d));
    cmbFontSize->setCurrentIndex(0);
}

// Shows the stored parameters, or Courier New, size 7, no bold or italic, 110 lines and scale 100
// for keys that are absent. It only fills the controls; nothing is written back until Ok.
void frmKelmoParametri::CaricaImpostazioni()
{
    const QString faccia = leggi(QStringLiteral("FontName"), kCourier);
    // A stored face that EsisteFontStampante rejects is shown as Courier New, and the stored name
    // stays as it was unless the user confirms.
    cmbFontName->setCurrentText(mcr::EsisteFontStampante(faccia) ? faccia : kCourier);
    // Shown as the user types it (decimal comma): Ok reads it back in that form.
    cmbFontSize->setCurrentText(
        mcr::ConvertiInStringa(Variant(mcr::ConvertiInDouble(Variant(leggi(QStringLiteral("FontSize"), QStringLiteral("7")))))));
    // Only a value that converts to exactly 1 ticks the box; a stored 0 or 2 leaves it clear.
    // SalvaImpostazioni writes "1" and "0" to match.
    chkFontBold->setChecked(mcr::ConvertiInDouble(Variant(leggi(QStringLiteral("FontBold"), QStringLiteral("0")))) == 1);
    chkFontItalic->setChecked(mcr::ConvertiInDouble(Variant(leggi(QStringLiteral("FontItalic"), QStringLiteral("0")))) == 1);
    txtRighePagina->setText(leggi(QStringLiteral("RighePagina"), QStringLiteral("110")));
    txtScaleOutput->setText(leggi(QStringLiteral("ScaleOutput"), QStringLiteral("100")));
}

void frmKelmoParametri::SalvaImpostazioni()
{
    QSettings s = impostazioni();
    // Numbers go through a Single and back to text, so what is stored is the spelling CStr gives
    // to the value and not the characters typed.
    auto numero = [](const QString& t) { return vb::CStr(Variant(mcr::ConvertiInSingle(Variant(t)))); };
    s.setValue(kSezione + QStringLiteral("FontName"), cmbFontName->currentText());
    s.setValue(kSezione + QStringLiteral("FontSize"), numero(cmbFontSize->currentText()));
    s.setValue(kSezione + QStringLiteral("FontBold"), chkFontBold->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    s.setValue(kSezione + QStringLiteral("FontItalic"), chkFontItalic->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    s.setValue(kSezione + QStringLiteral("RighePagina"), numero(txtRighePagina->text()));
    s.setValue(kSezione + QStringLiteral("ScaleOutput"), numero(txtScaleOutput->text()));
    // Writes the pending values out at once, so they are in the store before Ok goes on to
    // CaricaParametriStampa.
    s.sync();
}

// Starts from the font the preview already has and replaces only what is usable. An empty face or
// a size that is not above zero keeps the previous one, so a half-filled field does not spoil the
// preview.
void frmKelmoParametri::AggiornaAnteprima()
{
    QFont f = txtAnteprima->font();
    const QString faccia = cmbFontName->currentText().trimmed();
    if (!faccia.isEmpty())
        f.setFamily(faccia);
    const float dimensione = mcr::ConvertiInSingle(Variant(cmbFontSize->currentText()));
    // QFont accepts only point sizes greater than zero.
    if (dimensione > 0)
        f.setPointSizeF(dimensione);
    f.setBold(chkFontBold->isChecked());
    f.setItalic(chkFontItalic->isChecked());
    txtAnteprima->setFont(f);
}

// Fills the controls as if the user had chosen the values, clearing bold and italic but leaving
// the scale alone. The preview is refreshed explicitly because these setters do not raise the
// signals connected to it. Nothing is saved here, so cancelling still discards a preset.
void frmKelmoParametri::preset(const QString& font, const QString& dimensione, const QString& righe)
{
    cmbFontName->setCurrentText(font);
    cmbFontSize->setCurrentText(dimensione);
    chkFontBold->setChecked(false);
    chkFontItalic->setChecked(false);
    txtRighePagina->setText(righe);
    AggiornaAnteprima();
}

// Replaces text that is not a number, or a number below 6, with 6: "5" becomes "6", "12" stays,
// and there is no upper limit. The numeric test comes first, so the conversion runs only on text
// that passed it. The preview is refreshed even when the text was valid, since a typed size may
// not have reached it yet.
void frmKelmoParametri::validaDimensione()
{
    const QString t = cmbFontSize->currentText();
    if (!vb::IsNumeric(Variant(t)) || mcr::ConvertiInSingle(Variant(t)) < 6)
        cmbFontSize->setCurrentText(QStringLiteral("6"));
    AggiornaAnteprima();
}

// Raises the lines per page to at least 7: "3" becomes "7", while "7" and "110" stay. The preview
// does not depend on this value, so it is not redrawn.
void frmKelmoParametri::validaRighe()
{
    const QString t = txtRighePagina->text();
    if (!vb::IsNumeric(Variant(t)) || mcr::ConvertiInSingle(Variant(t)) < 7)
        txtRighePagina->setText(QStringLiteral("7"));
}

// Runs both corrections again, so the size and line limits hold however it is called. These two
// never stop the confirmation; only an empty face does, leaving the dialog open with nothing
// saved.
void frmKelmoParametri::Ok()
{
    validaDimensione();
    validaRighe();
    if (cmbFontName->currentText().trimmed().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Selezionare un carattere valido."), vbExclamation, kTitolo);
        cmbFontName->setFocus();
        return;
    }
    // Saving comes first so that CaricaParametriStampa runs with the new values already stored,
    // and accept comes last so that the caller regains control after both are done.
    SalvaImpostazioni();
    mcr::CaricaParametriStampa();
    accept();
}

void frmKelmoParametri::MsgBar(const QString& testo, bool attesa)
{
    stbStato->MsgBar(testo, attesa ? -1 : 0);
}

// Centring waits for the show event, after the base class has handled it, because in the
// constructor the dialog does not yet have its final size. It runs on every show event, not just
// the first.
void frmKelmoParametri::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    mfc::CentraForm(this);
}

} // namespace ravo::client
