/*
 * Builds the widgets of a window in code, each with its object name, caption and place. All
 * placing goes through Posiziona, so every position and size is in the units FormAnagrafica
 * expects. The parent passed in owns the new widget; with a null one the caller does.
 */
#include "Disposizione.h"
#include "fields/FormAnagrafica.h"
#include "inputs/GroupBox.h"
#include "inputs/LabelBox.h"
#include <QFont>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client::Disposizione {

void Posiziona(QWidget* c, int left, int top, int width, int height) {
    FormAnagrafica::Posiziona(c, left, top, width, height);
}

GroupBox* Riquadro(const QString& nome, const QString& caption, QWidget* padre, int left, int top, int width,
                   int height) {
    auto* g = new GroupBox(padre);
    g->setObjectName(nome);
    g->SetCaption(caption);
    Posiziona(g, left, top, width, height);
    return g;
}

// Placed 60 units below the given top, so a caller can pass the same top for a label and the box
// beside it: 300 puts the label at 360.
QLabel* Etichetta(const QString& nome, const QString& caption, QWidget* padre, int left, int top) {
    auto* l = new QLabel(caption, padre);
    l->setObjectName(nome);
    Posiziona(l, left, top + 60);
    return l;
}

QLineEdit* Testo(const QString& nome, QWidget* padre, int left, int top, int width, int maxLength) {
    return FormAnagrafica::CampoTesto(nome, padre, maxLength, left, top, width);
}

QCheckBox* Casella(const QString& nome, const QString& caption, QWidget* padre) {
    auto* c = new QCheckBox(caption, padre);
    c->setObjectName(nome);
    return c;
}

QComboBox* Lista(const QString& nome, QWidget* padre) {
    auto* c = new QComboBox(padre);
    c->setObjectName(nome);
    return c;
}

// Adds a place and the fixed height of 315 to the shorter overload, which leaves both to the
// caller.
QCheckBox* Casella(const QString& nome, const QString& caption, QWidget* padre, int left, int top, int width) {
    QCheckBox* c = Casella(nome, caption, padre);
    Posiziona(c, left, top, width, 315);
    return c;
}

QComboBox* Lista(const QString& nome, QWidget* padre, int left, int top, int width) {
    QComboBox* c = Lista(nome, padre);
    Posiziona(c, left, top, width, 315);
    return c;
}

LabelBox* Titolo(const QString& nome, const QString& caption, QWidget* padre, int left, int top, int width) {
    auto* l = new LabelBox(padre);
    l->setObjectName(nome);
    l->SetCaption(caption);
    // Enabled, so that it reads as text.
    l->SetBackColor(0xA78872);
    l->SetForeColor(0xFFFFFF);
    l->SetEnabled(true);
    // Changes a copy of the current font, so family and size stay as they were.
    QFont f = l->Font();
    f.setBold(true);
    l->SetFont(f);
    Posiziona(l, left, top, width, 300);
    return l;
}

// A plain QLabel with centred text, 255 high, where Titolo makes a LabelBox 300 high.
QLabel* Intestazione(const QString& nome, const QString& caption, QWidget* padre, int left, int top, int width) {
    auto* l = new QLabel(caption, padre);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignCenter);
    // &HA78872, the band colour of the headings.
    l->setStyleSheet(QStringLiteral("background-color: #728aa7; color: white;"));
    Posiziona(l, left, top, width, 255);
    return l;
}

// Changes the look only: a QLabel has no clicked signal, so the caller must handle the click. The
// label must not be null.
void Collegamento(QLabel* etichetta) {
    QFont f = etichetta->font();
    f.setUnderline(true);
    etichetta->setFont(f);
}

} // namespace ravo::client::Disposizione
