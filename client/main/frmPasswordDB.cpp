#include "frmPasswordDB.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/modFormattazioneCampi.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

void frmPasswordDB::ImpostaNomeDatabase(const QString& nome) { lblNomeDatabase->setText(nome); }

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
