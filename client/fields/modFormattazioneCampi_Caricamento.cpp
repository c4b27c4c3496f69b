// modFormattazioneCampi: a window's set-up at load: the design-time Enabled marks,
// heights, decimals, fonts, link labels and labels sized to their captions.
#include "modFormattazioneCampi.h"
#include "modFormattazioneCampi_Interno.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include <QLabel>
#include <algorithm>
#include <QLayout>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ravo::client::modFormattazioneCampi {

using interno::kMarca;
using interno::daBGR;
using interno::aBGR;
using interno::haProprieta;

namespace mcr = ravo::client::modComuniRavo;

namespace {

// Prepares the controls of a window in one pass over ControlliForm: TipoControllo gives the kind
// of a control, and the kind decides its height, decimals, colour and font.
// InizializzaControlliForm also writes the kMarca mark that MarcaControllo reads back;
// ImpostaControlliForm sets the look again and leaves the marks alone. Within the pass, fonts come
// before adattaEtichetta, because a label is measured with the font it has at that moment. Fonts
// and some decimals are read from program-wide settings, which must therefore hold their values
// before a window is set up.
int twipInPixel(int twips) { return modRavoClient::TwipInPixel(twips); }

bool multiLinea(const QWidget* w) {
    if (qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)) return true;
    const QVariant v = w->property("MultiLine");
    // A control that does not declare "MultiLine" returns an invalid value here and counts as
    // single-line.
    return v.isValid() && v.toBool();
}

QFont fontMaschere() {
    QFont f(mcr::FontNameMaschere);
    // A size of 0 or less means none is configured; setPointSize accepts only positive sizes, so
    // the default one stays.
    if (mcr::FontSizeMaschere > 0) f.setPointSize(mcr::FontSizeMaschere);
    f.setBold(mcr::FontBoldMaschere);
    f.setItalic(mcr::FontItalicMaschere);
    return f;
}

QFont fontGriglie() {
    QFont f(mcr::FontNameGriglie);
    if (mcr::FontSizeGriglie > 0) f.setPointSize(mcr::FontSizeGriglie);
    f.setBold(mcr::FontBoldGriglie);
    f.setItalic(mcr::FontItalicGriglie);
    return f;
}

void applicaFont(QWidget* w, const QFont& f) {
    // A declared "Font" property goes before setFont, so a composite control receives the font
    // through its own setter.
    if (haProprieta(w, "Font")) w->setProperty("Font", f);
    else w->setFont(f);
}

bool etichettaTrasparente(const QLabel* l) {
    const QVariant v = l->property("BackStyle");
    // "BackStyle" decides when it is set: 0 is transparent, any other value opaque. Without it, a
    // label that does not fill its own background counts as transparent.
    if (v.isValid()) return v.toInt() == 0;
    return !l->autoFillBackground();
}

// A label sized to its caption. Its text may change after this (a total, a date
// set on load), so it never shrinks below the place drawn for it: it only grows
// where its caption needs more, a wrapping one in height alone.
void adattaEtichetta(QLabel* l) {
    l->setProperty("AutoSize", true);
    // Inside a layout the geometry belongs to the layout, which would overwrite a resize at its
    // next pass.
    if (l->parentWidget() && l->parentWidget()->layout()) return;
    if (l->wordWrap()) {
        const int alta = l->heightForWidth(l->width());
        if (alta > l->height()) l->resize(l->width(), alta);
        return;
    }
    const QSize serve = l->sizeHint();
    // Each side grows on its own: a label drawn 80 by 15 whose caption needs 120 by 13 becomes 120
    // by 15.
    l->resize(std::max(l->width(), serve.width()), std::max(l->height(), serve.height()));
}

void etichettaLink(QLabel* l) {
    const QColor colore = l->palette().color(QPalette::WindowText);
    // The design colour serves as a marker for links: 0xBA5715 is red 0x15, green 0x57, blue 0xBA,
    // and is replaced by ColoreLink. A label that is only underlined keeps its own colour.
    const bool progetto = aBGR(colore) == ColoreLinkProgetto;
    if (!progetto && !l->font().underline()) return;
    if (progetto) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, daBGR(ColoreLink));
        l->setPalette(p);
    }
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
}

void impostaAltezza(QWidget* w, Tipo t, int altezzaTwips) {
    const bool singola = (t == Tipo::TextBox && !multiLinea(w)) || t == Tipo::ValutaBox || t == Tipo::MaskEdBox ||
                         t == Tipo::TextBoxDate || t == Tipo::CambioBox || t == Tipo::PrezzoBox;
    // Fixing the height sets minimum and maximum together, so a layout cannot stretch the field.
    // List boxes, combo boxes and multi-line boxes keep the height they were drawn with.
    if (singola) w->setFixedHeight(twipInPixel(altezzaTwips));
}

void impostaDecimali(QWidget* w, Tipo t, int decimaliValuta) {
    // Only a ValutaBox takes the caller's number; the other two kinds follow the program-wide
    // settings whatever was passed.
    if (t == Tipo::ValutaBox) w->setProperty("Decimali", decimaliValuta);
    else if (t == Tipo::CambioBox) w->setProperty("Decimali", int(modRavoClient::Decimali_Cambi));
    else if (t == Tipo::PrezzoBox) w->setProperty("Decimali", int(modRavoClient::Decimali_prezzi_valuta_conto));
}

// An empty name for the field font switches off the whole font step, grids included, although
// grids have a font name of their own.
bool fontDisponibile() { return !mcr::FontNameMaschere.isEmpty(); }

} // namespace

// ======== Set-up at load ========

void InizializzaControlliForm(QWidget* form, int altezzaTwips, const Variant& decimaliValutaBox) {
    // Empty means 0 decimals here, while ImpostaControlliForm takes Decimali_importi for it.
    const int decimali = decimaliValutaBox.isEmpty() ? 0 : decimaliValutaBox.toInteger();
    const bool font = fontDisponibile();
    for (QWidget* c : ControlliForm(form)) {
        const Tipo t = TipoControllo(c);
        // WA_ForceDisabled tells a control disabled by itself from one that is grey only because
        // its parent is; isEnabled() would mark both "False". Tab strips and toolbars get no mark.
        if (t != Tipo::TabStrip && t != Tipo::Toolbar)
            c->setProperty(kMarca, c->testAttribute(Qt::WA_ForceDisabled) ? QStringLiteral("False")
                                                                           : QStringLiteral("True"));
        impostaAltezza(c, t, altezzaTwips);
        impostaDecimali(c, t, decimali);
        if (auto* l = qobject_cast<QLabel*>(c)) etichettaLink(l);
        // A multi-line note passes Tab on like every other field, or the keyboard is caught in it.
        if (auto* p = qobject_cast<QPlainTextEdit*>(c)) p->setTabChangesFocus(true);
        if (t == Tipo::StatusBar) mcr::ImpostaColoreSfondo(c, qint32(ColoreBarraStato));
        if (font) {
            switch (t) {
            case Tipo::Label: case Tipo::TextBox: case Tipo::MaskEdBox: case Tipo::ValutaBox: case Tipo::TextBoxDate:
            case Tipo::CambioBox: case Tipo::PrezzoBox: case Tipo::Frame: case Tipo::CheckBox: case Tipo::ComboBox:
                applicaFont(c, fontMaschere());
                break;
            case Tipo::GroupBox: applicaFont(c, fontMaschere()); break;
            case Tipo::Grid: c->setFont(fontGriglie()); break;
            default: break;
            }
        }
        // Runs even when no font is configured, so transparent labels are still sized to their
        // captions.
        if (auto* l = qobject_cast<QLabel*>(c); l && etichettaTrasparente(l)) adattaEtichetta(l);
    }
}

void ImpostaControlliForm(QWidget* form, int altezzaTwips, const Variant& decimaliValutaBox, bool SaltaFont) {
    const int decimali = decimaliValutaBox.isEmpty() ? int(modRavoClient::Decimali_importi)
                                                     : decimaliValutaBox.toInteger();
    const bool font = !SaltaFont && fontDisponibile();
    for (QWidget* c : ControlliForm(form)) {
        const Tipo t = TipoControllo(c);
        impostaAltezza(c, t, altezzaTwips);
        impostaDecimali(c, t, decimali);
        if (auto* l = qobject_cast<QLabel*>(c)) etichettaLink(l);
        if (t == Tipo::StatusBar) mcr::ImpostaColoreSfondo(c, qint32(ColoreBarraStato));
        // Skipping the fonts also skips the label sizing below, since both sit in the same switch.
        if (!font) continue;
        switch (t) {
        case Tipo::TextBox: case Tipo::MaskEdBox: case Tipo::ValutaBox: case Tipo::TextBoxDate: case Tipo::CambioBox:
        case Tipo::PrezzoBox: case Tipo::Frame: case Tipo::CheckBox: case Tipo::ComboBox: case Tipo::GroupBox:
            applicaFont(c, fontMaschere());
            break;
        case Tipo::Grid: c->setFont(fontGriglie()); break;
        case Tipo::Label:
            // An opaque label keeps its font and size here, whereas InizializzaControlliForm gives
            // the font to every label.
            if (auto* l = qobject_cast<QLabel*>(c); l && etichettaTrasparente(l)) {
                applicaFont(c, fontMaschere());
                adattaEtichetta(l);
            }
            break;
        default: break;
        }
    }
}

// Call it after the set-up of the window: both set-up methods write "Decimali" on each ValutaBox
// and would undo an earlier call.
void ImpostaDecimaliValutaBox(QWidget* form, int decimali) {
    for (QWidget* c : ControlliForm(form))
        if (TipoControllo(c) == Tipo::ValutaBox) c->setProperty("Decimali", decimali);
}

// Replaces the Decimali_prezzi_valuta_conto value written at set-up, so it too has to come
// afterwards.
void ImpostaDecimaliPrezzoBox(QWidget* form, int decimali) {
    for (QWidget* c : ControlliForm(form))
        if (TipoControllo(c) == Tipo::PrezzoBox) c->setProperty("Decimali", decimali);
}

} // namespace ravo::client::modFormattazioneCampi
