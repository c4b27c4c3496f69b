/*
 * Passes a text in and out through TestoRicercato and reports through premutoOk whether it was
 * confirmed, so the caller must set the text before showing the dialog and test the flag
 * afterwards.
 */
#include "frmPianoContiCerca.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/modFormattazioneCampi.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ravo::client {

namespace mrc = modRavoClient;

frmPianoContiCerca::frmPianoContiCerca(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPianoContiCerca"));
    setWindowTitle(QStringLiteral("Cerca"));
    auto* l = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Trova:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtTesto = new QLineEdit(this);
    txtTesto->setObjectName(QStringLiteral("txtTesto"));
    txtTesto->setMinimumWidth(mrc::TwipInPixel(3300));
    cmdOk = new QPushButton(QStringLiteral("Trova successivo"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // Enter in the text field presses this button.
    cmdOk->setDefault(true);
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    l->addWidget(Label1, 0, 0);
    l->addWidget(txtTesto, 0, 1);
    l->addWidget(cmdOk, 0, 2);
    l->addWidget(cmdAnnulla, 1, 2);
    connect(cmdOk, &QPushButton::clicked, this, [this] { ok(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { annulla(); });
    mrc::EvidenziaSuFocus(txtTesto);
}

// Fills the field at each showing, not in the constructor, because the caller sets TestoRicercato
// after building the dialog.
void frmPianoContiCerca::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    modFormattazioneCampi::CentraForm(this);
    txtTesto->setText(TestoRicercato);
    txtTesto->setFocus();
}

void frmPianoContiCerca::keyPressEvent(QKeyEvent* e) {
    // Taken before QDialog, whose own Esc handling would reject without emptying TestoRicercato.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        annulla();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmPianoContiCerca::ok() {
    // Only an empty text is refused; blanks count as text. The dialog stays open.
    if (txtTesto->text().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Inserire un testo da ricercare"), vbExclamation, windowTitle());
        txtTesto->setFocus();
        return;
    }
    TestoRicercato = txtTesto->text();
    // Set before accept(), which ends the caller's exec().
    premutoOk = true;
    accept();
}

void frmPianoContiCerca::annulla() {
    TestoRicercato.clear();
    premutoOk = false;
    reject();
}

} // namespace ravo::client
