/*
 * Asks for one date in a small modal dialog and hands it back as an optional. OK, the close box
 * and Esc all lead to DataValida, which parses the text into DataDiversa or complains and keeps
 * the window open. Chiedi runs the dialog and then reads DataDiversa, so that field, not the
 * dialog's result, carries the answer.
 */
#include "frmInserimentoDataDiversa.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/modFormattazioneCampi.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ravo {

namespace {
using client::modRavoClient::TwipInPixel;
// At 96 DPI a pixel is 15 twips, so the window's 4080 by 1020 twips become 272 by 68 pixels.
QRect twips(int x, int y, int w, int h) { return QRect(TwipInPixel(x), TwipInPixel(y), TwipInPixel(w), TwipInPixel(h)); }
} // namespace

frmInserimentoDataDiversa::frmInserimentoDataDiversa(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmInserimentoDataDiversa"));
    setWindowTitle(QStringLiteral("Richiesta data diversa"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips(0, 0, 4080, 1020).size());

    Label1 = new QLabel(QStringLiteral("Data inizio calcolo scadenze"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont grassetto = Label1->font();
    grassetto.setBold(true);
    Label1->setFont(grassetto);
    Label1->setGeometry(twips(120, 150, 2475, 255));

    txtData = new QLineEdit(this);
    txtData->setObjectName(QStringLiteral("txtData"));
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setPointSize(9);
    txtData->setFont(fisso);
    txtData->setGeometry(twips(2655, 120, 1305, 315));
    // Highlighted on entry, restored on exit; both trim the text.
    client::modRavoClient::EvidenziaSuFocus(txtData);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips(2655, 555, 1305, 345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmInserimentoDataDiversa::cmdOK_Click);

    client::modFormattazioneCampi::CentraForm(this);
}

bool frmInserimentoDataDiversa::DataValida() {
    const QString t = txtData->text().trimmed();
    // Empty text is refused before any parsing, and the converted date is checked once more, since
    // only a valid QDate counts as an answer.
    if (!t.isEmpty() && vb::IsDate(Variant(t))) {
        DataDiversa = vb::DateValue(Variant(t)).date();
        if (DataDiversa.isValid()) return true;
    }
    Beep();
    MsgBox(QStringLiteral("Inserire una data valida."), vbExclamation, windowTitle());
    txtData->setFocus();
    return false;
}

void frmInserimentoDataDiversa::cmdOK_Click() {
    if (DataValida()) accept();
}

// A valid date typed and the window closed without OK: the date is taken, so the
// calendar never counts from no date.
void frmInserimentoDataDiversa::closeEvent(QCloseEvent* e) {
    // A result already Accepted skips the check, so a close that follows accept() does not
    // validate twice. QDialog's own closeEvent is not called, because it would go on to reject()
    // and check again.
    if (result() == QDialog::Accepted || DataValida()) {
        setResult(QDialog::Accepted);
        e->accept();
    } else {
        e->ignore();
    }
}

// QDialog calls this on Esc. Leaving out the base reject() is what keeps the window open while the
// text is no date.
void frmInserimentoDataDiversa::reject() {
    if (DataValida()) accept();
}

std::optional<QDate> PromptDataDiversaQt::Chiedi() {
    frmInserimentoDataDiversa f(QApplication::activeWindow());
    f.exec();
    if (!f.DataDiversa.isValid()) return std::nullopt;
    return f.DataDiversa;
}

} // namespace ravo
