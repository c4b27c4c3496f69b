// modFormattazioneCampi: the kinds of controls, the properties read and written
// through them, and the walk over a window's controls.
#include "modFormattazioneCampi.h"
#include "modFormattazioneCampi_Interno.h"
#include "controls/EvidenziaUnica.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QMenuBar>

namespace ravo::client::modFormattazioneCampi {

using interno::kMarca;
using interno::daBGR;
using interno::aBGR;
using interno::haProprieta;

namespace {

// Gives composite controls and plain Qt widgets one common interface. TipoControllo finds the kind
// of a widget, first by name through this lookup, where an unknown name gives Altro, then by Qt
// type. The getters and setters for text, selection and colour prefer a property that the widget
// declares and otherwise use the calls of its Qt class. ControlliForm collects the controls of a
// window through raccogli, which relies on the same kinds to decide where to stop descending.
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

QLineEdit* lineEditOf(QWidget* w) {
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le;
    // A combo box that is not editable has no line edit, so this gives null and the selection
    // calls then return 0 or do nothing.
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->lineEdit();
    return nullptr;
}
// The cast only lets both overloads share one body; the result is const again.
const QLineEdit* lineEditOf(const QWidget* w) { return lineEditOf(const_cast<QWidget*>(w)); }

// Kinds whose inner widgets are their own business. Frames, group boxes, tab strips, scrolling
// surfaces and unknown kinds are entered, because fields may lie inside them.
bool nonEntrare(Tipo t) {
    return TipoInput(t) || TipoSoloAbilita(t) || t == Tipo::Grid || t == Tipo::LabelBox || t == Tipo::Toolbar ||
           t == Tipo::StatusBar;
}

// Depth first, a container ahead of its contents.
void raccogli(QWidget* parent, std::vector<QWidget*>& out) {
    for (QObject* o : parent->children()) {
        if (!o->isWidgetType()) continue;
        auto* w = static_cast<QWidget*>(o);
        // A dialog parented to this form is a window of its own, and its controls do not belong to
        // this one.
        if (w->isWindow()) continue;
        const QString n = w->objectName();
        const bool controllo = !n.isEmpty() && !n.startsWith(QLatin1String("qt_"));
        if (controllo) out.push_back(w);
        // Unnamed and "qt_" widgets are not listed but are still entered: the fields of a scroll
        // area are children of its internal viewport and would otherwise be lost.
        if (!controllo || !nonEntrare(TipoControllo(w))) raccogli(w, out);
    }
}

} // namespace

// ======== Kinds and properties ========

Tipo TipoControllo(const QWidget* w) {
    if (!w) return Tipo::Altro;
    const QVariant k = w->property("ravoKind");
    // A set "ravoKind" is final: with a name missing from the table even a QLineEdit becomes
    // Altro.
    if (k.isValid()) return tipoDaNome(k.toString());
    // Climbs the base classes, so a class derived from ValutaBox is still a ValutaBox; the
    // namespace is cut off first, "a::b::ValutaBox" giving "ValutaBox". This has to precede the
    // type tests, or a composite control built on a QFrame would pass for a Frame.
    for (const QMetaObject* m = w->metaObject(); m; m = m->superClass()) {
        const Tipo t = tipoDaNome(QString::fromLatin1(m->className()).section(QLatin1String("::"), -1));
        if (t != Tipo::Altro) return t;
    }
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
    // QFrame must stay behind the others: labels, text edits, lists, tables and scroll areas all
    // derive from it and would be taken for frames.
    if (qobject_cast<const QGroupBox*>(w) || qobject_cast<const QFrame*>(w)) return Tipo::Frame;
    return Tipo::Altro;
}

bool TipoInput(Tipo t) {
    switch (t) {
    case Tipo::TextBox: case Tipo::MaskEdBox: case Tipo::ListBox: case Tipo::ComboBox: case Tipo::ValutaBox:
    case Tipo::TextBoxDate: case Tipo::CambioBox: case Tipo::PrezzoBox: return true;
    default: return false;
    }
}

// Shares no kind with TipoInput; containers, grids and bars are in neither group.
bool TipoSoloAbilita(Tipo t) {
    switch (t) {
    case Tipo::CommandButton: case Tipo::CheckBox: case Tipo::OptionButton: case Tipo::Label:
    case Tipo::CommandMappe: case Tipo::CommandBrowse: case Tipo::CommandPhone: case Tipo::CommandWSFE: return true;
    default: return false;
    }
}

// The kinds of TipoInput without list boxes and combo boxes.
bool TipoTesto(Tipo t) {
    switch (t) {
    case Tipo::TextBox: case Tipo::MaskEdBox: case Tipo::ValutaBox: case Tipo::TextBoxDate: case Tipo::CambioBox:
    case Tipo::PrezzoBox: return true;
    default: return false;
    }
}

QString Testo(const QWidget* w) {
    if (!w) return {};
    // Property names are case-sensitive, so the "text" of Qt's own widgets does not match and they
    // go on to the tests below.
    if (haProprieta(w, "Text")) return w->property("Text").toString();
    // With the mask "99/99/9999" an empty box has text() "//", while displayText() keeps the
    // blanks in their places, so positions stay those the user sees.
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
        // In a fixed list, a text that is not among the items gives index -1, which clears the
        // choice.
        if (cb->isEditable()) cb->setEditText(text);
        else cb->setCurrentIndex(cb->findText(text));
    } else if (auto* te = qobject_cast<QPlainTextEdit*>(w)) te->setPlainText(text);
    else if (auto* te = qobject_cast<QTextEdit*>(w)) te->setPlainText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
    else w->setProperty("text", text);
}

// Unlike Testo, the selection and colour calls need a non-null widget.
int SelStart(const QWidget* w) {
    if (haProprieta(w, "SelStart")) return w->property("SelStart").toInt();
    // The cursor may stand at either end of a selection: with "234" selected in "12345" the result
    // is 1, even if the cursor is at 4.
    if (const QLineEdit* le = lineEditOf(w)) return le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    return 0;
}

void ImpostaSelStart(QWidget* w, int pos) {
    if (haProprieta(w, "SelStart")) { w->setProperty("SelStart", pos); return; }
    // Moving the cursor drops the selection, so set the start before the length. A position of 9
    // in a text of 4 characters becomes 4.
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
        // The length is cut at the end of the text: from position 3 of "12345" a length of 10
        // selects 2 characters. Zero or less only removes the selection.
        const int n = std::clamp(len, 0, int(le->text().size()) - start);
        if (n > 0) le->setSelection(start, n);
        else le->setCursorPosition(start);
    }
}

quint32 BackColor(const QWidget* w) {
    if (haProprieta(w, "BackColor")) return w->property("BackColor").toUInt();
    // Reads the Active group even for a disabled widget; ImpostaBackColor writes all groups alike,
    // so the colour it set comes back.
    return aBGR(w->palette().color(QPalette::Active, QPalette::Base));
}

void ImpostaBackColor(QWidget* w, quint32 bgr) {
    // Stands before the early return so that it is told of the colour for both sorts of widget.
    ColoreCampoImpostato(w, bgr);
    if (haProprieta(w, "BackColor")) { w->setProperty("BackColor", bgr); return; }
    QPalette p = w->palette();
    // All colour groups are set, so the colour does not change when the field is disabled or its
    // window loses the focus.
    p.setColor(QPalette::All, QPalette::Base, daBGR(bgr));
    p.setColor(QPalette::All, QPalette::Window, daBGR(bgr));
    // A combo box without an edit field paints its face with the button colour.
    if (qobject_cast<QComboBox*>(w)) p.setColor(QPalette::All, QPalette::Button, daBGR(bgr));
    w->setPalette(p);
}

// A window whose "Tag" was never set gives "", the same as key entry.
QString TagForm(const QWidget* form) { return form ? form->property("Tag").toString() : QString(); }

QString MarcaControllo(const QWidget* w) { return w ? w->property(kMarca).toString() : QString(); }

// The form itself is not in the list, and a null form gives an empty one. The pointers are a
// snapshot owned by the window: do not keep them past the life of its controls.
std::vector<QWidget*> ControlliForm(QWidget* form) {
    std::vector<QWidget*> out;
    if (form) raccogli(form, out);
    return out;
}

} // namespace ravo::client::modFormattazioneCampi
