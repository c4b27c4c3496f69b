#include "frmPasswordDB.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/modFormattazioneCampi.h"
#include <QKeyEvent>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace ravo {

namespace {
using client::modRavoClient::TwipInPixel;
QRect twips(int x, int y, int w, int h) { return QRect(TwipInPixel(x), TwipInPixel(y), TwipInPixel(w), TwipInPixel(h)); }
} // namespace

frmPasswordDB::frmPasswordDB(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPasswordDB"));
    setWindowTitle(QStringLiteral("Password richiesta"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips(0, 0, 3495, 1485).size());

    Label1 = new QLabel(QStringLiteral("Immettere la password del database:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(twips(300, 60, 2955, 255));

    lblNomeDatabase = new QLabel(this);
    lblNomeDatabase->setObjectName(QStringLiteral("lblNomeDatabase"));
    lblNomeDatabase->setAlignment(Qt::AlignCenter);
    lblNomeDatabase->setGeometry(twips(300, 300, 2955, 255));

    txtPasswordDB = new QLineEdit(this);
    txtPasswordDB->setObjectName(QStringLiteral("txtPasswordDB"));
    txtPasswordDB->setEchoMode(QLineEdit::Password);
    txtPasswordDB->setGeometry(twips(300, 600, 2955, 315));
    // Highlighted on entry, restored on exit; both trim the text.
    client::modRavoClient::EvidenziaSuFocus(txtPasswordDB);

    cmdOk = new QPushButton(this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cmdOk->setToolTip(QStringLiteral("Ok"));
    cmdOk->setGeometry(twips(780, 1020, 915, 315));
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &frmPasswordDB::cmdOk_Click);

    cmdAnnulla = new QPushButton(this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAnnulla->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cmdAnnulla->setToolTip(QStringLiteral("Annulla"));
    cmdAnnulla->setGeometry(twips(1800, 1020, 915, 315));
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmPasswordDB::cmdAnnulla_Click);
}

void frmPasswordDB::ImpostaMessaggio(const QString& testo) {
    Label1->setText(testo);
    disponi();
}

void frmPasswordDB::ImpostaNomeDatabase(const QString& nome) {
    lblNomeDatabase->setText(nome);
    disponi();
}

void frmPasswordDB::disponi() {
    // The design's margins (300 twips left, 240 right) around the widest text,
    // never narrower than the design and never wider than the screen.
    const int sinistra = TwipInPixel(300), destra = TwipInPixel(240);
    int testo = TwipInPixel(2955);
    for (const QLabel* l : {Label1, lblNomeDatabase})
        testo = std::max(testo, l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->margin() + 4);
    int larghezza = sinistra + testo + destra;
    if (const QScreen* s = screen()) larghezza = std::min(larghezza, s->availableGeometry().width() - 20);
    testo = larghezza - sinistra - destra;
    setFixedSize(larghezza, height());
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, lblNomeDatabase, txtPasswordDB})
        w->setGeometry(sinistra, w->y(), testo, w->height());
    // The buttons keep their place about the middle: 780 and 1800 twips of 3495.
    const int centro = larghezza / 2;
    cmdOk->move(centro - TwipInPixel(967), cmdOk->y());
    cmdAnnulla->move(centro + TwipInPixel(53), cmdAnnulla->y());
}

void frmPasswordDB::cmdOk_Click() {
    PremutoAnnulla = false;
    PasswordDB = txtPasswordDB->text();
    txtPasswordDB->clear();
    accept();
}

void frmPasswordDB::cmdAnnulla_Click() {
    PremutoAnnulla = true;
    PasswordDB.clear();
    txtPasswordDB->clear();
    reject();
}

// Esc presses Annulla; only the close box leaves both values as they were.
void frmPasswordDB::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        cmdAnnulla->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmPasswordDB::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    client::modFormattazioneCampi::CentraForm(this);
    txtPasswordDB->setFocus();
}

} // namespace ravo
