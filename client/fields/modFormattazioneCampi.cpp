// modFormattazioneCampi: states, colours, record modes and window set-up; key
// filters, Enter/Esc and the date check; the percentage editor; scrolling.
#include "modFormattazioneCampi.h"
#include "FormEvents.h"
#include "LunghezzaMassima.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/modRavoClientFinestre.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QMenuBar>
#include <cmath>
#include <exception>

namespace ravo::client::modFormattazioneCampi {

// One record shared by all fields: GotFocusMemorizzaValore stores the name and text of the field
// entered, and ValoreInvariato compares them on leaving. A second field entered in between
// replaces the first.
CampoMemorizzatoT CampoMemorizzato;
// While this is true ImpostaFocus returns at once, without even enabling the control.
bool SospendiImpostaFocus = false;
bool RicercaF4InCorso = false;

namespace mcr = ravo::client::modComuniRavo;

namespace {

// Dynamic property holding "True" or "False": whether a control was enabled when the window was
// set up. InizializzaControlliForm writes it and modoDati follows it.
const char* kMarca = "_ravoEnabledProgetto";

QColor daBGR(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }
// The inverse of daBGR, used to compare a palette colour with the colour constants.
quint32 aBGR(const QColor& c) { return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16); }

// Finds properties declared by the class or its bases, not those added at run time with
// setProperty. Names are case-sensitive, so the "Text" of a custom control is not confused with
// Qt's own "text".
bool haProprieta(const QWidget* w, const char* nome) { return w->metaObject()->indexOfProperty(nome) >= 0; }

int twipInPixel(int twips) { return modRavoClient::TwipInPixel(twips); }
int pixelInTwip(int px) { return modRavoClient::PixelInTwip(px); }

// A name outside the table gives Altro, which TipoControllo uses to go on to the base class.
Tipo tipoDaNome(const QString& n) {
    static const QHash<QString, Tipo> nomi = {
        {QStringLiteral("ValutaBox"), Tipo::ValutaBox},       {QStringLiteral("TextBoxDate"), Tipo::TextBoxDate},
        {QStringLiteral("CambioBox"), Tipo::CambioBox},       {QStringLiteral("PrezzoBox"), Tipo::PrezzoBox},
        {QStringLiteral("CommandMappe"), Tipo::CommandMappe}, {QStringLiteral("CommandBrowse"), Tipo::CommandBrowse},
        {QStringLiteral("CommandPhone"), Tipo::CommandPhone}, {QStringLiteral("CommandWSFE"), Tipo::CommandWSFE},
        {QStringLiteral("GroupBox"), Tipo::GroupBox},         {QStringLiteral("LabelBox"), Tipo::LabelBox},
        {QStringLiteral("MaskEdBox"), Tipo::MaskEdBox},       {QStringLiteral("FlexGrid"), Tipo::Grid},
    };
    return nomi.value(n, Tipo::Altro);
}

// A combo box without an edit field has no line edit, so callers must expect null.
QLineEdit* lineEditOf(QWidget* w) {
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le;
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->lineEdit();
    return nullptr;
}
const QLineEdit* lineEditOf(const QWidget* w) { return lineEditOf(const_cast<QWidget*>(w)); }

bool multiLinea(const QWidget* w) {
    if (qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)) return true;
    const QVariant v = w->property("MultiLine");
    return v.isValid() && v.toBool();
}

// Kinds whose inner widgets are parts of the control itself. Frames, group boxes, tabs and scroll
// surfaces are not among them, so raccogli goes on into their children.
bool nonEntrare(Tipo t) {
    return TipoInput(t) || TipoSoloAbilita(t) || t == Tipo::Grid || t == Tipo::LabelBox || t == Tipo::Toolbar ||
           t == Tipo::StatusBar;
}

// Walks the widget tree depth first and lists a container before its content.
void raccogli(QWidget* parent, std::vector<QWidget*>& out) {
    for (QObject* o : parent->children()) {
        if (!o->isWidgetType()) continue;
        auto* w = static_cast<QWidget*>(o);
        // A dialog that has this window as parent is a child object too, but its controls belong
        // to itself.
        if (w->isWindow()) continue;
        const QString n = w->objectName();
        // Unnamed widgets and Qt's internal ones, such as a scroll area's viewport, are not listed
        // but are still entered, because the real controls lie below them.
        const bool controllo = !n.isEmpty() && !n.startsWith(QLatin1String("qt_"));
        if (controllo) out.push_back(w);
        if (!controllo || !nonEntrare(TipoControllo(w))) raccogli(w, out);
    }
}

// The text with leading and trailing blanks removed (blanks only, as the language's Trim).
QString trimBlank(const QString& s) { return vb::Trim(Variant(s)); }

// Writing an equal text would still move the caret and could set off change handlers.
void impostaSeDiverso(QWidget* c, const QString& t) {
    if (Testo(c) != t) ImpostaTesto(c, t);
}

// The start goes first, because the length is counted from the current start.
void selezionaTutto(QWidget* c) {
    ImpostaSelStart(c, 0);
    ImpostaSelLength(c, int(Testo(c).size()));
}

QFont fontMaschere() {
    QFont f(mcr::FontNameMaschere);
    // A size of zero or less means none is configured; Qt's default size then stays. fontGriglie
    // follows the same rule.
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

// A control that declares its own Font property gets the font through it, so that its own code
// handles the change.
void applicaFont(QWidget* w, const QFont& f) {
    if (haProprieta(w, "Font")) w->setProperty("Font", f);
    else w->setFont(f);
}

bool etichettaTrasparente(const QLabel* l) {
    const QVariant v = l->property("BackStyle");
    // A BackStyle property, where present, decides: 0 is transparent. Otherwise a label that does
    // not fill its background counts as transparent.
    if (v.isValid()) return v.toInt() == 0;
    return !l->autoFillBackground();
}

// A label sized to its caption. Its text may change after this (a total, a date
// set on load), so it never shrinks below the place drawn for it: it only grows
// where its caption needs more, a wrapping one in height alone.
void adattaEtichetta(QLabel* l) {
    l->setProperty("AutoSize", true);
    // Inside a layout the layout sets the size, and a resize here would be undone.
    if (l->parentWidget() && l->parentWidget()->layout()) return;
    if (l->wordWrap()) {
        const int alta = l->heightForWidth(l->width());
        if (alta > l->height()) l->resize(l->width(), alta);
        return;
    }
    const QSize serve = l->sizeHint();
    l->resize(std::max(l->width(), serve.width()), std::max(l->height(), serve.height()));
}

// A label counts as a link by its design colour or by an underline. The underline set here lets a
// second pass still recognise it after its colour has been replaced.
void etichettaLink(QLabel* l) {
    const QColor colore = l->palette().color(QPalette::WindowText);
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

// Fixes the height of one-line fields; multi-line text boxes and other kinds keep the height they
// were drawn with.
void impostaAltezza(QWidget* w, Tipo t, int altezzaTwips) {
    const bool singola = (t == Tipo::TextBox && !multiLinea(w)) || t == Tipo::ValutaBox || t == Tipo::MaskEdBox ||
                         t == Tipo::TextBoxDate || t == Tipo::CambioBox || t == Tipo::PrezzoBox;
    if (singola) w->setFixedHeight(twipInPixel(altezzaTwips));
}

// Amount boxes take the decimals the caller passes, while exchange rates and prices take the
// program-wide settings.
void impostaDecimali(QWidget* w, Tipo t, int decimaliValuta) {
    if (t == Tipo::ValutaBox) w->setProperty("Decimali", decimaliValuta);
    else if (t == Tipo::CambioBox) w->setProperty("Decimali", int(modRavoClient::Decimali_Cambi));
    else if (t == Tipo::PrezzoBox) w->setProperty("Decimali", int(modRavoClient::Decimali_prezzi_valuta_conto));
}

// An empty font name means no font is configured, and the set-up functions then leave the drawn
// fonts alone.
bool fontDisponibile() { return !mcr::FontNameMaschere.isEmpty(); }

} // namespace

// ======== Kinds and properties ========

Tipo TipoControllo(const QWidget* w) {
    if (!w) return Tipo::Altro;
    // An explicit ravoKind wins over everything else. A name that is not in the table gives Altro
    // without trying the class.
    const QVariant k = w->property("ravoKind");
    if (k.isValid()) return tipoDaNome(k.toString());
    for (const QMetaObject* m = w->metaObject(); m; m = m->superClass()) {
        // The namespace is cut off, so "ravo::FlexGrid" is looked up as "FlexGrid". Climbing the
        // base classes lets a subclass of a known control keep its kind.
        const Tipo t = tipoDaNome(QString::fromLatin1(m->className()).section(QLatin1String("::"), -1));
        if (t != Tipo::Altro) return t;
    }
    // A plain line edit counts as a masked box as soon as it has an input mask.
    if (auto* le = qobject_cast<const QLineEdit*>(w)) return le->inputMask().isEmpty() ? Tipo::TextBox : Tipo::MaskEdBox;
    if (qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)) return Tipo::TextBox;
    if (qobject_cast<const QComboBox*>(w)) return Tipo::ComboBox;
    if (qobject_cast<const QListWidget*>(w)) return Tipo::ListBox;
    if (qobject_cast<const QCheckBox*>(w)) return Tipo::CheckBox;
    if (qobject_cast<const QRadioButton*>(w)) return Tipo::OptionButton;
    if (qobject_cast<const QPushButton*>(w)) return Tipo::CommandButton;
    if (qobject_cast<const QToolButton*>(w)) return Tipo::CommandButton;
    if (qobject_cast<const QTableView*>(w)) return Tipo::Grid;
    if (qobject_cast<const QTabWidget*>(w) || qobject_cast<const QTabBar*>(w)) return Tipo::TabStrip;
    if (qobject_cast<const QToolBar*>(w) || qobject_cast<const QMenuBar*>(w)) return Tipo::Toolbar;
    if (qobject_cast<const QStatusBar*>(w)) return Tipo::StatusBar;
    if (qobject_cast<const QScrollArea*>(w)) return Tipo::ScrollSurface;
    if (qobject_cast<const QLabel*>(w)) return Tipo::Label;
    // Frames are tested last because QLabel, the text editors, lists, tables and scroll areas all
    // derive from QFrame and would be taken for one.
    if (qobject_cast<const QGroupBox*>(w) || qobject_cast<const QFrame*>(w)) return Tipo::Frame;
    return Tipo::Altro;
}

// Kinds that hold a value. They change both enabled state and back colour, while the kinds of
// TipoSoloAbilita change the enabled state alone; a kind in neither group is left untouched by
// AbilitaControllo and DisabilitaControllo.
bool TipoInput(Tipo t) {
    switch (t) {
    case Tipo::TextBox: case Tipo::MaskEdBox: case Tipo::ListBox: case Tipo::ComboBox: case Tipo::ValutaBox:
    case Tipo::TextBoxDate: case Tipo::CambioBox: case Tipo::PrezzoBox: return true;
    default: return false;
    }
}

bool TipoSoloAbilita(Tipo t) {
    switch (t) {
    case Tipo::CommandButton: case Tipo::CheckBox: case Tipo::OptionButton: case Tipo::Label:
    case Tipo::CommandMappe: case Tipo::CommandBrowse: case Tipo::CommandPhone: case Tipo::CommandWSFE: return true;
    default: return false;
    }
}

// The input kinds without list and combo box, that is those whose whole text can be selected on
// entry.
bool TipoTesto(Tipo t) {
    switch (t) {
    case Tipo::TextBox: case Tipo::MaskEdBox: case Tipo::ValutaBox: case Tipo::TextBoxDate: case Tipo::CambioBox:
    case Tipo::PrezzoBox: return true;
    default: return false;
    }
}

QString Testo(const QWidget* w) {
    if (!w) return {};
    if (haProprieta(w, "Text")) return w->property("Text").toString();
    // A masked box gives its text as displayed, blanks of the mask included, so an empty date
    // reads "__/__/____". ValidateData relies on this form.
    if (auto* le = qobject_cast<const QLineEdit*>(w)) return le->inputMask().isEmpty() ? le->text() : le->displayText();
    if (auto* cb = qobject_cast<const QComboBox*>(w)) return cb->currentText();
    if (auto* te = qobject_cast<const QPlainTextEdit*>(w)) return te->toPlainText();
    if (auto* te = qobject_cast<const QTextEdit*>(w)) return te->toPlainText();
    if (auto* lw = qobject_cast<const QListWidget*>(w)) return lw->currentItem() ? lw->currentItem()->text() : QString();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    return w->property("text").toString();
}

void ImpostaTesto(QWidget* w, const QString& text) {
    if (!w) return;
    if (haProprieta(w, "Text")) { w->setProperty("Text", text); return; }
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        // A masked box takes its empty mask back as no text.
        if (!le->inputMask().isEmpty() && text == le->displayText()) return;
        le->setText(text);
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        if (cb->isEditable()) cb->setEditText(text);
        else cb->setCurrentIndex(cb->findText(text));
    } else if (auto* te = qobject_cast<QPlainTextEdit*>(w)) te->setPlainText(text);
    else if (auto* te = qobject_cast<QTextEdit*>(w)) te->setPlainText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
    else w->setProperty("text", text);
}

int SelStart(const QWidget* w) {
    if (haProprieta(w, "SelStart")) return w->property("SelStart").toInt();
    // With a selection the result is its start, not the caret, which may stand at either end.
    if (const QLineEdit* le = lineEditOf(w)) return le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    return 0;
}

void ImpostaSelStart(QWidget* w, int pos) {
    if (haProprieta(w, "SelStart")) { w->setProperty("SelStart", pos); return; }
    // Setting the caret drops the selection in Qt, so a caller that wants both sets the start
    // first and the length after it.
    if (QLineEdit* le = lineEditOf(w)) le->setCursorPosition(std::clamp(pos, 0, int(le->text().size())));
}

int SelLength(const QWidget* w) {
    if (haProprieta(w, "SelLength")) return w->property("SelLength").toInt();
    if (const QLineEdit* le = lineEditOf(w)) return int(le->selectedText().size());
    return 0;
}

void ImpostaSelLength(QWidget* w, int len) {
    if (haProprieta(w, "SelLength")) { w->setProperty("SelLength", len); return; }
    if (QLineEdit* le = lineEditOf(w)) {
        const int start = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
        // The length is cut to what remains after the start: with "12,50" and start 3, a length of
        // 10 selects two characters. Zero leaves just the caret.
        const int n = std::clamp(len, 0, int(le->text().size()) - start);
        if (n > 0) le->setSelection(start, n);
        else le->setCursorPosition(start);
    }
}

quint32 BackColor(const QWidget* w) {
    if (haProprieta(w, "BackColor")) return w->property("BackColor").toUInt();
    return aBGR(w->palette().color(QPalette::Active, QPalette::Base));
}

void ImpostaBackColor(QWidget* w, quint32 bgr) {
    if (haProprieta(w, "BackColor")) { w->setProperty("BackColor", bgr); return; }
    // Base colours the inside of entry fields and Window the background of other widgets; both are
    // set so that one call serves either kind.
    QPalette p = w->palette();
    p.setColor(QPalette::All, QPalette::Base, daBGR(bgr));
    p.setColor(QPalette::All, QPalette::Window, daBGR(bgr));
    // A combo box without an edit field paints its face with the button colour.
    if (qobject_cast<QComboBox*>(w)) p.setColor(QPalette::All, QPalette::Button, daBGR(bgr));
    w->setPalette(p);
}

// Empty in key mode and "DATI" in data mode, as modoChiave and modoDati leave it. A null window
// reads as empty.
QString TagForm(const QWidget* form) { return form ? form->property("Tag").toString() : QString(); }

QString MarcaControllo(const QWidget* w) { return w ? w->property(kMarca).toString() : QString(); }

std::vector<QWidget*> ControlliForm(QWidget* form) {
    std::vector<QWidget*> out;
    if (form) raccogli(form, out);
    return out;
}

// ======== States and colours ========

void AbilitaControllo(QWidget* c) {
    const Tipo t = TipoControllo(c);
    if (TipoInput(t)) {
        c->setEnabled(true);
        ImpostaBackColor(c, ColoreEditabile);
    } else if (TipoSoloAbilita(t)) {
        c->setEnabled(true);
    }
}

// The text is emptied on request for plain text boxes alone; amounts, dates, lists and the rest
// keep their value.
void DisabilitaControllo(QWidget* c, bool Svuota) {
    const Tipo t = TipoControllo(c);
    if (TipoInput(t)) {
        c->setEnabled(false);
        ImpostaBackColor(c, ColoreSolaLettura);
        if (Svuota && t == Tipo::TextBox) ImpostaTesto(c, QString());
    } else if (TipoSoloAbilita(t)) {
        c->setEnabled(false);
    }
}

// Works without looking at the control's kind, so the caller must pass one for which a back colour
// makes sense.
void AbilitaCampo(QWidget* c) {
    c->setEnabled(true);
    ImpostaBackColor(c, ColoreEditabile);
}

void DisabilitaCampo(QWidget* c) {
    c->setEnabled(false);
    ImpostaBackColor(c, ColoreSolaLettura);
}

// A field holding just blanks is coloured but not selected.
void EvidenziaCampo(QWidget* c) {
    ImpostaBackColor(c, ColoreFocus);
    if (!trimBlank(Testo(c)).isEmpty()) selezionaTutto(c);
}

// A version for controls of unknown kind: it ignores null and non-text kinds, and an exception
// ends it quietly, since a highlight must not stop the caller.
void EvidenziaControllo(QWidget* c) {
    if (!c) return;
    try {
        const Tipo t = TipoControllo(c);
        if (!TipoTesto(t)) return;
        ImpostaBackColor(c, ColoreFocus);
        if (!Testo(c).isEmpty()) selezionaTutto(c);
    } catch (const std::exception&) {
    }
}

// To be paired with ValoreInvariato on leaving the field. The text is trimmed here and there, so
// blanks around it do not count as a change.
void GotFocusMemorizzaValore(QWidget* c) {
    ImpostaBackColor(c, ColoreFocus);
    const QString t = trimBlank(Testo(c));
    impostaSeDiverso(c, t);
    if (!t.isEmpty()) selezionaTutto(c);
    CampoMemorizzato.NomeControllo = c->objectName();
    // A value brought back by a link must be treated as new although the user typed nothing.
    // Clearing the stored text makes a filled field compare as changed; the flag serves one focus
    // and is then reset.
    if (ValoreLinkRestituito) {
        ValoreLinkRestituito = false;
        CampoMemorizzato.Valore.clear();
    } else {
        CampoMemorizzato.Valore = t;
    }
}

bool ValoreInvariato(QWidget* c) {
    ImpostaBackColor(c, ColoreEditabile);
    const QString t = trimBlank(Testo(c));
    impostaSeDiverso(c, t);
    // The name is compared as well as the text, because the record may belong to another field.
    const bool invariato = CampoMemorizzato.NomeControllo == c->objectName() && CampoMemorizzato.Valore == t;
    // With the name gone, a second call for a named field reports a change until the field gets
    // the focus again.
    CampoMemorizzato.NomeControllo.clear();
    return invariato;
}

void ImpostaFocus(QWidget* c) {
    if (SospendiImpostaFocus || !c) return;
    try {
        // A disabled widget cannot take the focus in Qt, so it is enabled first. This happens for
        // every kind, though only the three below then receive the focus.
        c->setEnabled(true);
        const Tipo t = TipoControllo(c);
        if (t == Tipo::TextBox || t == Tipo::MaskEdBox || t == Tipo::TextBoxDate) {
            selezionaTutto(c);
            // Where the window has FormEvents, the move goes through it so that it knows the focus
            // was set by code.
            if (FormEvents* fe = FormEvents::of(c)) fe->FocusDaCodice(c);
            else c->setFocus(Qt::OtherFocusReason);
        }
    } catch (const std::exception&) {
    }
}

// ======== Record-window modes ========

namespace {

// Key mode: the key fields and the fixed names become usable and every other input, button and
// label is disabled. Frames and tabs are in neither group, so they stay enabled and the key fields
// inside them can be used.
void modoChiave(const QStringList& nomi, const QStringList& fissi, QWidget* form) {
    for (QWidget* c : ControlliForm(form)) {
        const QString n = c->objectName();
        if ((!n.isEmpty() && nomi.contains(n)) || fissi.contains(n)) AbilitaControllo(c);
        else DisabilitaControllo(c, false);
    }
    form->setProperty("Tag", QString());
}

// Data mode, the counterpart of modoChiave: the key is locked and the remaining controls return to
// the state marked at set-up. It therefore depends on InizializzaControlliForm having run; a
// control without a mark is left as it is.
void modoDati(const QStringList& chiavi, const QStringList& fissi, const QString& nonToccare, QWidget* form) {
    for (QWidget* c : ControlliForm(form)) {
        const QString n = c->objectName();
        if ((!n.isEmpty() && chiavi.contains(n)) || fissi.contains(n)) {
            DisabilitaControllo(c, false);
        } else if (!nonToccare.isEmpty() && n == nonToccare) {
            continue;
        } else {
            // A control that was disabled by design stays disabled here instead of being opened
            // with the others.
            const QString marca = MarcaControllo(c);
            if (marca == QLatin1String("True")) AbilitaControllo(c);
            else if (marca == QLatin1String("False")) DisabilitaControllo(c, false);
        }
    }
    form->setProperty("Tag", QStringLiteral("DATI"));
}

// Optional key names arrive as empty texts; they are dropped so that no empty name is left in the
// list.
QStringList senzaVuoti(QStringList l) {
    l.removeAll(QString());
    return l;
}

} // namespace

// The labels of key and description and the previous and next buttons stay usable next to the key.
// The variants below add more key labels and cmdCerca.
void ImpostaModoChiave(const QString& chiave, const QString& descrizione, QWidget* form) {
    modoChiave(senzaVuoti({chiave, descrizione}),
               {QStringLiteral("lblCod"), QStringLiteral("lblDes"), QStringLiteral("cmdPre"), QStringLiteral("cmdSuc")},
               form);
}

// Only the key's label is locked together with the key; the description and the previous and next
// buttons follow their marks.
void ImpostaModoDati(const QString& chiave, const QString& nonToccare, QWidget* form) {
    modoDati(senzaVuoti({chiave}), {QStringLiteral("lblCod")}, nonToccare, form);
}

void ImpostaModoChiave2(const QString& chiave1, const QString& chiave2, const QString& descrizione, QWidget* form) {
    modoChiave(senzaVuoti({chiave1, chiave2, descrizione}),
               {QStringLiteral("lblCod"), QStringLiteral("lblCod2"), QStringLiteral("lblCod3"), QStringLiteral("lblDes"),
                QStringLiteral("cmdPre"), QStringLiteral("cmdSuc"), QStringLiteral("cmdCerca")},
               form);
}

void ImpostaModoDati2(const QString& chiave1, const QString& chiave2, const QString& nonToccare, QWidget* form) {
    modoDati(senzaVuoti({chiave1, chiave2}),
             {QStringLiteral("lblCod"), QStringLiteral("lblCod2"), QStringLiteral("lblCod3")}, nonToccare, form);
}

void ImpostaModoChiave8(const QStringList& chiavi, const QString& descrizione, QWidget* form) {
    // At most seven key names are taken, with the description as the eighth; a shorter list is
    // accepted. ImpostaModoDati8 cuts the list the same way, so both modes speak of the same keys.
    QStringList nomi = chiavi.mid(0, 7);
    nomi << descrizione;
    modoChiave(senzaVuoti(nomi),
               {QStringLiteral("lblCod"), QStringLiteral("lblCod2"), QStringLiteral("lblCod3"), QStringLiteral("lblCod4"),
                QStringLiteral("lblCod5"), QStringLiteral("lblCod6"), QStringLiteral("lblDes"), QStringLiteral("cmdPre"),
                QStringLiteral("cmdSuc"), QStringLiteral("cmdCerca")},
               form);
}

void ImpostaModoDati8(const QStringList& chiavi, const QString& nonToccare, QWidget* form) {
    modoDati(senzaVuoti(chiavi.mid(0, 7)),
             {QStringLiteral("lblCod"), QStringLiteral("lblCod2"), QStringLiteral("lblCod3"), QStringLiteral("lblCod4"),
              QStringLiteral("lblCod5"), QStringLiteral("lblCod6")},
             nonToccare, form);
}

// ======== Set-up at load ========

void InizializzaControlliForm(QWidget* form, int altezzaTwips, const Variant& decimaliValutaBox) {
    // Without a value amounts get no decimals here, whereas ImpostaControlliForm falls back to the
    // configured number for amounts.
    const int decimali = decimaliValutaBox.isEmpty() ? 0 : decimaliValutaBox.toInteger();
    const bool font = fontDisponibile();
    for (QWidget* c : ControlliForm(form)) {
        const Tipo t = TipoControllo(c);
        if (t != Tipo::TabStrip && t != Tipo::Toolbar)
            c->setProperty(kMarca, c->testAttribute(Qt::WA_ForceDisabled) ? QStringLiteral("False")
                                                                           : QStringLiteral("True"));
        impostaAltezza(c, t, altezzaTwips);
        impostaDecimali(c, t, decimali);
        if (auto* l = qobject_cast<QLabel*>(c)) etichettaLink(l);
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
        // Comes after the font, because the space a caption needs depends on it.
        if (auto* l = qobject_cast<QLabel*>(c); l && etichettaTrasparente(l)) adattaEtichetta(l);
    }
}

// Repeats heights, decimals, links and fonts without writing marks, so it can run in any mode.
// Unlike InizializzaControlliForm it gives the font to transparent labels alone.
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
        // Skipping the font also skips the sizing of labels, which is done with it below.
        if (!font) continue;
        switch (t) {
        case Tipo::TextBox: case Tipo::MaskEdBox: case Tipo::ValutaBox: case Tipo::TextBoxDate: case Tipo::CambioBox:
        case Tipo::PrezzoBox: case Tipo::Frame: case Tipo::CheckBox: case Tipo::ComboBox: case Tipo::GroupBox:
            applicaFont(c, fontMaschere());
            break;
        case Tipo::Grid: c->setFont(fontGriglie()); break;
        case Tipo::Label:
            if (auto* l = qobject_cast<QLabel*>(c); l && etichettaTrasparente(l)) {
                applicaFont(c, fontMaschere());
                adattaEtichetta(l);
            }
            break;
        default: break;
        }
    }
}

void ImpostaDecimaliValutaBox(QWidget* form, int decimali) {
    for (QWidget* c : ControlliForm(form))
        if (TipoControllo(c) == Tipo::ValutaBox) c->setProperty("Decimali", decimali);
}

void ImpostaDecimaliPrezzoBox(QWidget* form, int decimali) {
    for (QWidget* c : ControlliForm(form))
        if (TipoControllo(c) == Tipo::PrezzoBox) c->setProperty("Decimali", decimali);
}

// ======== Key filters and text tests ========

void KeyPressSoloCifre(QWidget*, int& KeyAscii) {
    // Backspace arrives as code 8 and must pass, or the user could not correct the entry. A
    // refused key is set to 0, which means no key for the field.
    if (KeyAscii == 8) return;
    if (KeyAscii < 48 || KeyAscii > 57) { ravo::Beep(); KeyAscii = 0; }
}

void KeyPressSoloLettere(QWidget*, int& KeyAscii) {
    if (KeyAscii == 8) return;
    // Codes 91 to 96 lie between "Z" and "a" and are signs, not letters. Accented letters are
    // above 122 and are refused too.
    if (KeyAscii < 65 || (KeyAscii >= 91 && KeyAscii <= 96) || KeyAscii > 122) { ravo::Beep(); KeyAscii = 0; }
}

void KeyPressAlfanumerico(QWidget*, int& KeyAscii) {
    if (KeyAscii == 8) return;
    if ((KeyAscii >= 65 && KeyAscii <= 90) || (KeyAscii >= 97 && KeyAscii <= 122)) return;
    if (KeyAscii < 48 || KeyAscii > 57) { ravo::Beep(); KeyAscii = 0; }
}

// An empty text gives false. Blanks, signs and separators count as non-digits, so "-5" and "1,5"
// give true.
bool ContieneNonCifre(const QString& testo) {
    for (QChar ch : testo)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return true;
    return false;
}

// Accepts commas and points in any number and place, so false does not mean the text is a
// well-formed number. A minus gives true.
bool ContieneNonNumerici(const QString& testo) {
    for (QChar ch : testo)
        if ((ch < QLatin1Char('0') || ch > QLatin1Char('9')) && ch != QLatin1Char(',') && ch != QLatin1Char('.'))
            return true;
    return false;
}

// Null and a text of blanks count as not filled in; the text "0" counts as filled in.
bool CampoValorizzato(const Variant& valore) {
    if (valore.isNull()) return false;
    return !vb::Trim(valore).isEmpty();
}

// ======== Enter and Esc ========

void ScaricaForm(QWidget* form) {
    if (!form) return;
    // In an MDI area the sub-window owns the frame; closing the content alone would leave an empty
    // frame behind.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) sub->close();
    else form->close();
}

namespace {

// Finds slots and invokable methods, base classes included. A command that is neither is not
// found, and Enter then does nothing.
bool haComando(QObject* form, const char* firma) {
    return form->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(firma).constData()) >= 0;
}

// Runs the window's command by name; false when it has none or it failed.
bool eseguiComando(QWidget* form, const QString& comando) {
    const QByteArray nome = comando.toLatin1();
    if (!haComando(form, (nome + "()").constData())) return false;
    try {
        // A direct connection runs the command before this returns, so its exception arrives at
        // the handler below. True means that it ran, whatever it did.
        return QMetaObject::invokeMethod(form, nome.constData(), Qt::DirectConnection);
    } catch (const std::exception&) {
        return false;
    }
}

// Shared by the KeyPressForm functions. The key becomes 0 when it has been used; if validation
// refuses or the command fails, Enter stays 13 and goes on to the field.
void tastiForm(QWidget* form, int& KeyAscii, bool condizioneInvio, const QString& comando) {
    if (!form) return;
    if (KeyAscii == 13 && condizioneInvio) {
        // Enter does not move the focus, so the field being edited has not been checked yet; this
        // runs its check before the command reads the values.
        if (FormEvents* fe = FormEvents::of(form); fe && !fe->ValidateActiveControl()) return;
        // The command may destroy its own window, and the guard then turns null before the pointer
        // is used again.
        QPointer<QWidget> guard(form);
        if (!eseguiComando(form, comando)) return;
        KeyAscii = 0;
        if (!guard) return;
    }
    if (KeyAscii == 27) {
        ScaricaForm(form);
        KeyAscii = 0;
    }
}

} // namespace

// Without EnterOk, Enter starts a new record only while the key field is disabled, as it is in
// data mode. With no key field given, Enter does nothing and Esc still closes.
void KeyPressFormNuovo(QWidget* form, QWidget* campoChiave, int& KeyAscii, bool EnterOk) {
    if (EnterOk) tastiForm(form, KeyAscii, true, QStringLiteral("Ok"));
    else tastiForm(form, KeyAscii, campoChiave && !campoChiave->isEnabled(), QStringLiteral("Nuovo"));
}
void KeyPressFormElabora(QWidget* form, int& k) { tastiForm(form, k, true, QStringLiteral("Elabora")); }
void KeyPressFormRitorno(QWidget* form, int& k) { tastiForm(form, k, true, QStringLiteral("Ritorno")); }
void KeyPressFormSalva(QWidget* form, int& k) { tastiForm(form, k, true, QStringLiteral("Salva")); }
void KeyPressFormStampa(QWidget* form, int& k) { tastiForm(form, k, true, QStringLiteral("Stampa")); }
void KeyPressFormOk(QWidget* form, int& k) { tastiForm(form, k, true, QStringLiteral("Ok")); }
void KeyPressFormModifica(QWidget* form, int& k) { tastiForm(form, k, true, QStringLiteral("Modifica")); }

// For windows that receive their commands as a text through Esegui_Comando_Form, such as
// frmLookup. The call's result is not looked at, so Enter is used up even if the window has no
// such method. Unlike tastiForm it does not check the active field first.
void KeyPress_Form(QWidget* formAttiva, QWidget* CampoChiave, int& KeyAscii, bool FormOkCancel) {
    QString comando;
    if (FormOkCancel) comando = QStringLiteral("OK");
    else if (CampoChiave && !CampoChiave->isEnabled()) comando = QStringLiteral("Nuovo");
    if (!comando.isEmpty() && KeyAscii == 13) {
        QPointer<QWidget> guard(formAttiva);
        QMetaObject::invokeMethod(formAttiva, "Esegui_Comando_Form", Qt::DirectConnection, Q_ARG(QString, comando));
        KeyAscii = 0;
        if (!guard) return;
    }
    if (KeyAscii == 27) {
        ScaricaForm(formAttiva);
        KeyAscii = 0;
    }
}

// ======== Date check ========

void ValidateData(QWidget* box, bool& Cancel) {
    Cancel = false;
    const QString vuota = QStringLiteral("__/__/____");
    QString t = Testo(box);
    // The empty mask is accepted as no date.
    if (t == vuota) return;
    mcr::CompletaData(t);
    impostaSeDiverso(box, t);
    // The text is read back from the box because a mask may have reshaped what was written. A
    // remaining underscore is an unfilled position, so the date is incomplete.
    const QString letto = Testo(box);
    if (!letto.contains(QLatin1Char('_')) && vb::IsDate(Variant(letto))) return;
    Cancel = true;
    ravo::Beep();
    ravo::MsgBox(QStringLiteral("Data errata."), vbOKOnly + vbExclamation, QStringLiteral("Ravo 7"));
    // Cancel is already set; this selects the text again, so the user can type over it once the
    // message is closed.
    ImpostaFocus(box);
}

// ======== Percentage editor ========

namespace {

// The text read as a number with "," decimal and "." thousands, in hundredths
// rounded half away from zero; false when it does not read as a number.
bool leggiCentesimi(const QString& testo, qint64& centesimi) {
    QString t = testo.trimmed();
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-'))) { negativo = true; t = t.mid(1); }
    // A leading thousands separator is no number: the editor drops it itself, with
    // the digit deleted in front of it.
    if (t.startsWith(QLatin1Char('.'))) return false;
    t.remove(QLatin1Char('.'));
    if (t.count(QLatin1Char(',')) > 1) return false;
    const QString intero = t.section(QLatin1Char(','), 0, 0);
    const QString decimali = t.contains(QLatin1Char(',')) ? t.section(QLatin1Char(','), 1) : QString();
    if (intero.isEmpty() && decimali.isEmpty()) return false;
    for (QChar c : intero + decimali)
        if (!c.isDigit() || c.unicode() > 127) return false;
    // Fifteen digits times one hundred still fit in 64 bits.
    if (intero.size() > 15) return false;
    qint64 v = intero.isEmpty() ? 0 : intero.toLongLong();
    v *= 100;
    // Padding gives three decimals to look at: "5" becomes "500". The first two are kept and the
    // third decides the rounding; later ones are ignored.
    const QString d = (decimali + QStringLiteral("000")).left(3);
    v += d.left(2).toInt();
    if (d.at(2) >= QLatin1Char('5')) v += 1;
    // The sign comes last, so rounding goes away from zero on both sides: "-0,005" gives -1.
    centesimi = negativo ? -v : v;
    return true;
}

// The four patterns: "###,###,###.00" (0), "###,###,##0.00" (1), "0.00" (2), "#0.00" (3).
QString formatta(const QString& testo, int schema) {
    qint64 c = 0;
    if (!leggiCentesimi(testo, c)) return testo;
    const bool neg = c < 0;
    const qint64 a = neg ? -c : c;
    QString intero = a / 100 == 0 ? QString() : QString::number(a / 100);
    if (schema == 0 || schema == 1) {
        // Working from the right keeps the positions still to come valid: "1234567" becomes
        // "1234.567", then "1.234.567".
        for (int i = int(intero.size()) - 3; i > 0; i -= 3) intero.insert(i, QLatin1Char('.'));
    }
    if (intero.isEmpty() && schema != 0) intero = QStringLiteral("0");
    const QString dec = QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
    return (neg ? QStringLiteral("-") : QString()) + intero + QLatin1Char(',') + dec;
}

// A copy of the field's text and selection. tastoDecimale changes the copy, and KeyPressDecimale
// writes it back in one go.
struct Campo {
    QString text;
    int selStart = 0;
    int selLength = 0;
    int maxLength = 0;   // 0: no maximum
};

// Thrown by richiedi and caught inside tastoDecimale, so it does not leave the editor.
struct Errore {};

void richiedi(bool ok) {
    if (!ok) throw Errore{};
}

// The editor on the field's state; returns the key code left for the field.
int tastoDecimale(Campo& f, int k, bool& bip) {
    // The point of the numeric keypad serves as the decimal comma.
    if (k == 46) k = 44;
    const int len = int(f.text.size());
    // A field without a maximum length is never full: counting 0 as reached, as
    // the old editor did, would refuse every digit typed in its integer part.
    const bool pieno = f.maxLength > 0 && len >= f.maxLength;
    // In the last two positions a digit pushes out a decimal instead of lengthening the text, so a
    // full field still accepts it there: "12,34" with 9 typed after the comma gives "12,93". Code
    // 257 is the Delete key, sent by KeyDownDecimale.
    if (k != 44 && k != 8 && k != 257 && f.selLength == 0 && f.selStart < len - 2 && pieno) {
        bip = true;
        return 0;
    }
    try {
        if (k == 8) {
            if (f.selStart == 0) {
                // With everything selected the text becomes ",00". With the caret at the start
                // there is nothing before it to delete.
                if (f.selLength == len) { f.text = formatta(QStringLiteral("0"), 0); f.selLength = 0; }
                return 0;
            }
            int p = f.selStart;
            const int n = len;
            const QChar c = f.text.at(p - 1);
            if (c == QLatin1Char(',')) {
                // The comma itself stays and the digit before it goes: in "12,34" with the caret
                // after the comma, the text becomes "1,34" and the caret stands after the 1.
                if (p > 1) { f.text.remove(p - 2, 1); p -= 1; }
            } else {
                f.text.remove(p - 1, 1);
            }
            f.text = formatta(f.text, 0);
            const int m = int(f.text.size());
            // Two characters less means that a thousands separator went with the digit: deleting
            // the 4 of "1.234,00" gives "123,00", and the caret goes from 5 to 3, after the 3.
            int caret = m > n ? p + 1 : (m == n - 2 ? p - 2 : p - 1);
            richiedi(caret >= 0);
            if (f.text.startsWith(QLatin1String("-."))) { f.text = QStringLiteral("-") + f.text.mid(2); caret = 1; }
            else if (f.text.startsWith(QLatin1Char('.'))) f.text = f.text.mid(1);
            f.selStart = std::min(caret, int(f.text.size()));
            f.selLength = 0;
            return 0;
        }
        if (k == 44) {
            const int virgola = int(f.text.indexOf(QLatin1Char(',')));
            if (virgola >= 0) {
                // An existing comma is jumped over, not typed again: in "12,34" the caret goes to
                // 3 from wherever it stands.
                f.selStart = virgola + 1;
            } else {
                // Without a comma the decimals are added: "12" becomes "12,00" with the caret in
                // front of the comma.
                f.text = formatta(f.text + QStringLiteral(",00"), 0);
                f.selStart = std::max(0, int(f.text.indexOf(QLatin1Char(','))));
            }
            f.selLength = 0;
            return 0;
        }
        if (k == 257) {
            int p = f.selStart;
            bool virgolaSelezionata = false;
            int dopoVirgola = 0, punti = 0;
            // Looks at the text before the change: whether the selection holds the comma, how many
            // selected characters follow it, and how many thousands separators lie outside it. The
            // last count corrects the caret below.
            for (int i = 0; i < len; ++i) {
                const bool dentro = i >= p && i < p + f.selLength;
                if (dentro) {
                    if (f.text.at(i) == QLatin1Char(',')) virgolaSelezionata = true;
                    else if (virgolaSelezionata) ++dopoVirgola;
                } else if (f.text.at(i) == QLatin1Char('.')) {
                    ++punti;
                }
            }
            if (f.selLength == 0) {
                if (p < len && f.text.at(p) == QLatin1Char(',')) {
                    // On the comma, Delete takes the decimal behind it: "12,34" with the caret at
                    // 2 becomes "12,4" and then "12,40", with the caret after the comma.
                    if (p + 1 < len) f.text.remove(p + 1, 1);
                    p += 1;
                } else if (p < len) {
                    f.text.remove(p, 1);
                }
            } else {
                // A selection across the comma leaves the comma, with zeros for the decimals
                // removed: "123,45" with "23,4" selected becomes "1,05".
                f.text.replace(p, f.selLength,
                               virgolaSelezionata ? QStringLiteral(",") + QString(dopoVirgola, QLatin1Char('0')) : QString());
            }
            p = std::min(p, int(f.text.size()));
            if (f.text.startsWith(QLatin1String("-."))) { f.text = QStringLiteral("-") + f.text.mid(2); p += 1; }
            else if (f.text.startsWith(QLatin1Char('.'))) f.text = f.text.mid(1);
            else if (f.text == QLatin1String(",")) f.text = QStringLiteral(",00");
            p = std::min(p, int(f.text.size()));
            f.text = formatta(f.text, 0);
            punti -= int(f.text.count(QLatin1Char('.')));
            // The caret moves left by the separators that disappeared: deleting the 2 of
            // "1.234,00" gives "134,00", one separator less, and the caret goes from 2 to 1.
            f.selStart = std::clamp(p - punti, 0, int(f.text.size()));
            f.selLength = 0;
            return 0;
        }
        if (k >= 48 && k <= 57) {
            const QString cifra = QString(QChar(char16_t(k)));
            if (len == 0 || f.selLength == len) {
                // The first digit of an empty or wholly selected field starts a new number: 5
                // gives "5,00" with the caret after the 5, ready for the next digit.
                f.text = formatta(cifra, 2);
                f.selStart = 1;
                f.selLength = 0;
                return 0;
            }
            // Typing a digit over the comma would join integer part and decimals into another
            // number, so it is refused.
            if (f.text.mid(f.selStart, f.selLength).contains(QLatin1Char(','))) {
                bip = true;
                return 0;
            }
            const int p = f.selStart;
            const QString nuovo = f.text.left(p) + cifra + f.text.mid(p + f.selLength);
            // Typing 4 after the 3 of "123,00" gives "1.234,00". The text is one character longer
            // than the typed one, so the caret moves from 4 to 5 and stays behind the 4.
            f.text = formatta(nuovo, 1);
            int caret = p + 1;
            const int m = int(f.text.size());
            // Before the decimals the caret follows the length the formatting gained
            // (a thousands separator) or lost (a separator or a leading zero: "0,50"
            // with 5 typed after the 0 gives "5,50" with the caret after the 5). The
            // ",00" it appends to a text without a comma ("-" and a digit) is not
            // counted: typing -12 gives -12,00, not -1,20.
            const int n = int(nuovo.size()) + (nuovo.contains(QLatin1Char(',')) ? 0 : 3);
            // The limit is the position just after the comma; further right a separator gained or
            // lost would not have to move the caret onto another decimal.
            if (caret <= m - 2) {
                if (m > n) caret += 1;
                else if (m < n) caret -= 1;
            }
            f.selStart = std::clamp(caret, 0, m);
            f.selLength = 0;
            return 0;
        }
        if (k == 45) {
            // A minus is accepted at the very start and once. It is handed back to the field,
            // which inserts it, because "-" alone is not yet a number to format.
            if (f.text.startsWith(QLatin1Char('-')) || f.selStart != 0) { bip = true; return 0; }
            return 45;
        }
        bip = true;
        return 0;
    } catch (const Errore&) {
        // A new text puts the caret at its start, where the field then applies the key.
        f.selStart = 0;
        f.selLength = 0;
        bip = true;
        return k;
    }
}

} // namespace

void KeyDownDecimale(QWidget* c, int& KeyCode) {
    // In a key-down event 46 is Delete, while in a key press 46 is the point. The code 257 keeps
    // the two apart inside the editor.
    if (KeyCode != 46) return;
    // Cleared first, so the field does not delete a character of its own as well.
    KeyCode = 0;
    int k = 257;
    KeyPressDecimale(c, k);
}

void KeyPressDecimale(QWidget* c, int& KeyAscii) {
    Campo f;
    f.text = Testo(c);
    f.selStart = SelStart(c);
    f.selLength = SelLength(c);
    f.maxLength = MaxLength(c);
    const QString prima = f.text;
    bool bip = false;
    const int resto = tastoDecimale(f, KeyAscii, bip);
    if (bip) ravo::Beep();
    if (f.text != prima) {
        ImpostaTesto(c, f.text);
        // The routine writes the text itself: tell the window the user edited it, as
        // the key would have, so its changed-record flag follows.
        if (auto* le = qobject_cast<QLineEdit*>(c)) Q_EMIT le->textEdited(le->text());
    }
    // Writing the text moves the caret, so its place is set afterwards. For a minus left to the
    // field, text and selection stay as they were.
    if (resto == 0 || f.text != prima) {
        ImpostaSelStart(c, f.selStart);
        ImpostaSelLength(c, f.selLength);
    }
    // 257 is not a character and must not reach the field.
    KeyAscii = resto == 257 ? 0 : resto;
}

namespace {

bool percentualeValida(QWidget* c) {
    // Shows the value with at least one integer digit: ",5" becomes "0,50". A text that cannot be
    // read stays as typed and goes into the conversion below.
    QString t = formatta(Testo(c), 3);
    if (trimBlank(t).isEmpty()) t = QStringLiteral("0,00");
    impostaSeDiverso(c, t);
    const Currency v = mcr::ConvertiInCurrency(Variant(t));
    const Currency cento(100);
    // Both limits are excluded: 99,99 and -99,99 pass, while 100,00 and -100,00 are refused.
    if (v >= cento || v <= -cento) {
        ravo::Beep();
        ravo::MsgBox(QStringLiteral("Valore errato."), vbOKOnly + vbExclamation, QStringLiteral("Attenzione"));
        return false;
    }
    return true;
}

} // namespace

void LostFocusPercentuale(QWidget* c) {
    ImpostaBackColor(c, ColoreEditabile);
    // The focus has already left when this runs, so an invalid value brings it back.
    // ValidatePercentuale makes the same check while the move can still be cancelled.
    if (!percentualeValida(c)) c->setFocus(Qt::OtherFocusReason);
}

void ValidatePercentuale(QWidget* c, bool& Cancel) {
    Cancel = !percentualeValida(c);
}

// ======== Scrolling, tabs, centring ========

namespace {

// Command buttons and toolbars, by name: when one of them has the focus, the scrolling and tab
// functions below leave the view as it is.
const QStringList& nomiEsclusi() {
    static const QStringList n = {
        QStringLiteral("cmdRipristina"), QStringLiteral("cmdNuovo"), QStringLiteral("cmdCancella"),
        QStringLiteral("cmdOk"), QStringLiteral("cmdAnnulla"), QStringLiteral("cmdPre"), QStringLiteral("cmdSuc"),
        QStringLiteral("tlbControlli"), QStringLiteral("cmdFiltra"), QStringLiteral("cmdTutte"),
        QStringLiteral("cmdStampa"), QStringLiteral("cmdOfferta"), QStringLiteral("cmdElaborazioni"),
        QStringLiteral("pnlControlli"), QStringLiteral("cmdFattureDaContratti"), QStringLiteral("cmdSalva"),
        QStringLiteral("cmdEsci"), QStringLiteral("cmdVisMovimenti"), QStringLiteral("cmdPulisci"),
        QStringLiteral("cmdImportaBC"), QStringLiteral("cmdStampaGrafico")};
    return n;
}

// The control holding the focus inside a window: the named control containing the focus widget.
QWidget* controlloAttivo(QWidget* form) {
    QWidget* fw = QApplication::focusWidget();
    if (!fw || !form || !form->isAncestorOf(fw)) return nullptr;
    if (FormEvents* fe = FormEvents::of(fw); fe && fe->form() == form) {
        // FormEvents knows which control it treats as active, so its answer replaces the raw focus
        // widget when it belongs to this window.
        if (QWidget* c = fe->activeControl()) fw = c;
    }
    // A composite control's inner widget stands for the control.
    for (QWidget* p = fw; p && p != form; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")) &&
            TipoControllo(p) != Tipo::Altro && TipoControllo(p) != Tipo::Frame &&
            TipoControllo(p) != Tipo::ScrollSurface)
            return p;
    return fw;
}

struct Posizione {
    int y = 0, x = 0, xContenitore = 0;   // twips, relative to the visible part of the surface
};

// The position is measured from the visible part, not from the whole surface, so a negative value
// means that the control lies above or to the left of it.
Posizione posizioneIn(QWidget* c, QScrollArea* sfondo) {
    QWidget* vp = sfondo->viewport();
    Posizione p;
    p.y = pixelInTwip(c->mapTo(vp, QPoint(0, 0)).y());
    p.x = pixelInTwip(c->mapTo(vp, QPoint(0, 0)).x());
    QWidget* cont = c->parentWidget();
    // The container's place counts when it is the viewport or lies inside it; otherwise 0 means no
    // horizontal shift.
    p.xContenitore = cont && (cont == vp || vp->isAncestorOf(cont)) ? pixelInTwip(cont->mapTo(vp, QPoint(0, 0)).x()) : 0;
    return p;
}

// Offsets in twips to pixels, rounded to the nearest pixel either way.
int pixelDi(int twips) { return int(std::lround(double(twips) / pixelInTwip(1))); }

void spostaVerticale(QScrollArea* s, int deltaTwips) {
    // The scroll bar keeps the value within its range, so a shift that is too large ends at the
    // edge.
    s->verticalScrollBar()->setValue(s->verticalScrollBar()->value() + pixelDi(deltaTwips));
}

void spostaOrizzontale(QScrollArea* s, int deltaTwips) {
    s->horizontalScrollBar()->setValue(s->horizontalScrollBar()->value() + pixelDi(deltaTwips));
}

} // namespace

// Starts from the focus widget and stops at a window or at the content of an MDI sub-window.
// Without focus it takes the active modal window, then the active window, so the result can be
// null.
QWidget* FormAttiva() {
    QWidget* fw = QApplication::focusWidget();
    for (QWidget* w = fw; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget())) return w;
    if (QWidget* m = QApplication::activeModalWidget()) return m;
    return QApplication::activeWindow();
}

void RidimensionaSfondo(QWidget* form, bool conToolbar) {
    if (!form) return;
    QWidget* finestra = qobject_cast<QMdiSubWindow*>(form->parentWidget()) ? form->parentWidget() : form;
    // A minimized window has no useful size; the surface keeps its place until it is restored.
    if (finestra->isMinimized()) return;
    auto* sfondo = form->findChild<QScrollArea*>(QStringLiteral("vsSfondo"));
    if (!sfondo) return;
    int barra = 0;
    if (conToolbar)
        if (auto* bar = form->findChild<ActiveBar*>(QStringLiteral("acbControlli")))
            if (ActiveBarBand* band = bar->Band(QStringLiteral("tlbStandard")); band && band->widget())
                barra = band->widget()->isVisible() ? band->widget()->height() : 0;
    if (sfondo->parentWidget() && sfondo->parentWidget()->layout() &&
        sfondo->parentWidget()->layout()->indexOf(sfondo) >= 0)
        return;   // the layout already gives the surface the space the toolbar leaves
    const int a = form->height() - barra;
    // In a window lower than the toolbar the height becomes 0 instead of negative.
    sfondo->setGeometry(0, barra, form->width(), a > 0 ? a : 0);
}

void ScorriAControlloForm(QWidget* form) {
    QWidget* c = controlloAttivo(form);
    if (!c || nomiEsclusi().contains(c->objectName())) return;
    auto* s = form->findChild<QScrollArea*>(QStringLiteral("vsSfondo"));
    // A control outside the scrolling surface is already in its fixed place and needs no
    // scrolling.
    if (!s || !s->viewport()->isAncestorOf(c)) return;
    const int H = pixelInTwip(s->viewport()->height()), W = pixelInTwip(s->viewport()->width());
    const Posizione p = posizioneIn(c, s);
    if (p.y < 0) spostaVerticale(s, p.y);
    else if (p.y > H - 560) spostaVerticale(s, p.y - H + 600);
    // Sideways it is the container's left edge that goes to the left of the view, so the captions
    // beside the field come along.
    if (p.x < 0 || p.x > W - 200) spostaOrizzontale(s, p.xContenitore);
}

// Does the work of ScorriAControlloForm for whichever window is active, with margins around the
// control.
void ScorriAControlloAttivo() {
    QWidget* form = FormAttiva();
    if (!form) return;
    QWidget* c = controlloAttivo(form);
    if (!c || nomiEsclusi().contains(c->objectName())) return;
    auto* s = form->findChild<QScrollArea*>(QStringLiteral("vsSfondo"));
    if (!s || !s->viewport()->isAncestorOf(c)) return;
    const int H = pixelInTwip(s->viewport()->height()), W = pixelInTwip(s->viewport()->width());
    const Posizione p = posizioneIn(c, s);
    // A control above the view ends 100 twips below its top: y -300 moves the view by -400.
    if (p.y < 0) spostaVerticale(s, p.y - 100);
    else if (p.y > H - 560) spostaVerticale(s, p.y - H + 600);
    // Here the control itself counts, not its container, and it lands 500 twips from the left edge
    // where the scroll range allows it.
    if (p.x < 0 || p.x > W - 200) spostaOrizzontale(s, p.x - 500);
}

void ImpostaSchedaAttiva(int indice) {
    QWidget* form = FormAttiva();
    if (!form) return;
    QWidget* c = controlloAttivo(form);
    // A command button with the focus keeps the current tab, so pressing it does not switch the
    // page.
    if (c && nomiEsclusi().contains(c->objectName())) return;
    // The caller counts tabs from 1 and Qt from 0.
    if (auto* tab = form->findChild<QTabWidget*>(QStringLiteral("tabSchede"))) tab->setCurrentIndex(indice - 1);
}

void CentraForm(QWidget* form) {
    if (!form) return;
    // In an MDI area the sub-window is what moves; the form is fixed inside it.
    QWidget* finestra = qobject_cast<QMdiSubWindow*>(form->parentWidget()) ? form->parentWidget() : form;
    const QScreen* schermo = finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
    if (!schermo) return;
    const QRect g = schermo->geometry();
    // The frame is measured with its title bar and borders: an 800 by 600 frame on a 1920 by 1080
    // screen goes to 560, 240.
    const QSize dim = finestra->frameGeometry().size();
    finestra->move((g.width() - dim.width()) / 2, (g.height() - dim.height()) / 2);
}

} // namespace ravo::client::modFormattazioneCampi
