/*
 * Asks for user and password against the company database and reports the outcome through the
 * dialog result, TerminaProgramma and the global UtenteCollegato. The constructor connects two
 * data objects, builds the controls and ends with Form_Load, which fills the user list and
 * preselects the user remembered for this computer. From then on a one-second timer refreshes the
 * time boxes. cmdOk_Click checks the password and either accepts the window or counts a failure,
 * while the other ways out go through reject. The paths that close the window stop the timer
 * first.
 */
#include "frmAccesso.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/LunghezzaMassima.h"
#include "core/clsDB.h"
#include "core/clsRiferimentiStandard.h"
#include "core/clsUtenti.h"
#include "db/Recordset.h"
#include "modRavoClientAzienda.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ravo {

namespace mrc = client::modRavoClient;
namespace mcr = client::modComuniRavo;

namespace {
QLabel* etichetta(const QString& nome, const QString& testo, QWidget* parent) {
    auto* l = new QLabel(testo, parent);
    l->setObjectName(nome);
    return l;
}
} // namespace

frmAccesso::frmAccesso(QWidget* parent)
    : QDialog(parent), m_utenti(std::make_unique<clsUtenti>()),
      m_riferimenti(std::make_unique<clsRiferimentiStandard>()) {
    setObjectName(QStringLiteral("frmAccesso"));
    setWindowTitle(QStringLiteral("Ravo 7"));
    setModal(true);
    // Both objects work on mrc::objDB, which is dereferenced here: it must exist before this
    // window is constructed, and the connection must be in place before Form_Load reads through
    // them.
    mrc::ImpostaConnessione(*m_utenti, *mrc::objDB);
    mrc::ImpostaConnessione(*m_riferimenti, *mrc::objDB);

    auto* picAccesso = new QFrame(this);
    picAccesso->setObjectName(QStringLiteral("picAccesso"));
    picAccesso->setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(picAccesso);

    auto* v = new QVBoxLayout(picAccesso);
    auto* titolo = etichetta(QStringLiteral("Label4(0)"), QStringLiteral("Ravo"), picAccesso);
    QFont ft = titolo->font();
    ft.setPointSize(ft.pointSize() * 2);
    ft.setBold(true);
    titolo->setFont(ft);
    auto* versione = etichetta(QStringLiteral("Label4(1)"), QStringLiteral("7"), picAccesso);
    versione->setFont(ft);
    auto* testata = new QHBoxLayout;
    testata->addWidget(titolo);
    testata->addWidget(versione);
    testata->addStretch();
    v->addLayout(testata);
    lblAzienda = etichetta(QStringLiteral("lblAzienda(7)"), QString(), picAccesso);
    v->addWidget(lblAzienda);

    auto* g = new QGridLayout;
    g->addWidget(etichetta(QStringLiteral("Label1"), QStringLiteral("Utente"), picAccesso), 0, 0);
    cmbUtente = new QComboBox(picAccesso);
    cmbUtente->setObjectName(QStringLiteral("cmbUtente"));
    // Editable, so a user name may be typed as well as picked. NoInsert keeps typed names out of
    // the list, and cmdOk_Click reads the text rather than the index.
    cmbUtente->setEditable(true);
    cmbUtente->setInsertPolicy(QComboBox::NoInsert);
    g->addWidget(cmbUtente, 0, 1, 1, 6);
    g->addWidget(etichetta(QStringLiteral("Label2"), QStringLiteral("Password"), picAccesso), 1, 0);
    txtPwd = new QLineEdit(picAccesso);
    txtPwd->setObjectName(QStringLiteral("txtPwd"));
    txtPwd->setEchoMode(QLineEdit::Password);
    g->addWidget(txtPwd, 1, 1, 1, 6);
    g->addWidget(etichetta(QStringLiteral("Label5"), QStringLiteral("Data"), picAccesso), 2, 0);
    g->addWidget(etichetta(QStringLiteral("Label6"), QStringLiteral("Ora"), picAccesso), 3, 0);
    // Boxes 0 to 2 are day, month and year on row 2; boxes 3 to 5 are hour, minute and second on
    // row 3. For example, i = 4 lands on row 3, column 2. RefreshData and RefreshOra rely on this
    // numbering.
    for (int i = 0; i < 6; ++i) {
        txtData[i] = new QLineEdit(picAccesso);
        txtData[i]->setObjectName(QStringLiteral("txtData(%1)").arg(i));
        client::ImpostaMaxLength(txtData[i], 2);
        // Room for three digits plus a margin, though a box holds two, so the text is not cut by
        // the frame.
        txtData[i]->setFixedWidth(txtData[i]->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
        txtData[i]->setAlignment(Qt::AlignCenter);
        g->addWidget(txtData[i], i < 3 ? 2 : 3, 1 + i % 3);
        mrc::EvidenziaSuFocus(txtData[i]);
    }
    mrc::EvidenziaSuFocus(txtPwd);
    v->addLayout(g);

    auto* bottoni = new QHBoxLayout;
    cmdOk = new QPushButton(QStringLiteral("&Ok"), picAccesso);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdAnnulla = new QPushButton(QStringLiteral("&Annulla"), picAccesso);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdReset = new QPushButton(QStringLiteral("&Reimposta data e ora"), picAccesso);
    cmdReset->setObjectName(QStringLiteral("cmdReset"));
    bottoni->addWidget(cmdReset);
    bottoni->addStretch();
    bottoni->addWidget(cmdOk);
    bottoni->addWidget(cmdAnnulla);
    v->addLayout(bottoni);

    v->addWidget(etichetta(QStringLiteral("Label4(3)"),
                           QStringLiteral("Programma di contabilità generale. Per aggiornamenti e assistenza "
                                          "scrivere all'indirizzo di supporto."),
                           picAccesso));
    auto* web = etichetta(QStringLiteral("Label4(7)"), QStringLiteral("https://ravo.example"), picAccesso);
    auto* mail = etichetta(QStringLiteral("Label4(8)"), QStringLiteral("assistenza@ravo.example"), picAccesso);
    // A QLabel has no clicked signal, so the two links are served by eventFilter, which tells them
    // apart by object name.
    for (QLabel* l : {web, mail}) {
        l->setCursor(Qt::PointingHandCursor);
        l->setStyleSheet(QStringLiteral("color: #000080; text-decoration: underline;"));
        l->installEventFilter(this);
        v->addWidget(l);
    }

    timAccesso = new QTimer(this);
    timAccesso->setObjectName(QStringLiteral("timAccesso"));
    timAccesso->setInterval(1000);
    connect(timAccesso, &QTimer::timeout, this, &frmAccesso::RefreshOra);
    connect(cmdOk, &QPushButton::clicked, this, &frmAccesso::cmdOk_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmAccesso::cmdAnnulla_Click);
    connect(cmdReset, &QPushButton::clicked, this, [this] {
        RefreshData();
        RefreshOra();
    });
    // Must stay last: it writes to the controls and starts the timer created above.
    Form_Load();
}

// Defined here because the header only forward-declares the two data classes, and unique_ptr needs
// their full types to delete them.
frmAccesso::~frmAccesso() = default;

void frmAccesso::Form_Load() {
    RefreshData();
    RefreshOra();
    m_tentativi = 0;
    lblAzienda->setText(QStringLiteral("Connessione al database ..."));
    // The order matters: this selects the first user of the list, then CaricaUltimoUtente replaces
    // that choice with the remembered one.
    ImpostaAzienda();
    CaricaUltimoUtente();
    timAccesso->start();
    m_caricato = true;
}

void frmAccesso::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The user is normally filled in already, so typing can start at the password.
    txtPwd->setFocus(Qt::OtherFocusReason);
}

void frmAccesso::ImpostaAzienda() {
    lblAzienda->setText(QStringLiteral("Accesso all'azienda: ") + mrc::CodiceAziendaAttiva);
    Carica_Utenti(cmbUtente);
}

// Appends without clearing, so it expects an empty combo. The supervisor check runs before the
// query, so the list shows the users table as that call leaves it.
void frmAccesso::Carica_Utenti(QComboBox* ComboUtenti) {
    m_utenti->Verifica_Crea_Supervisore();
    db::Recordset T;
    if (m_utenti->LocalizzaTuttiRecord(T)) {
        while (!T.Eof()) {
            ComboUtenti->addItem(
                vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(QStringLiteral("username")), QString())));
            T.MoveNext();
        }
    }
    if (ComboUtenti->count() > 0) ComboUtenti->setCurrentIndex(0);
}

void frmAccesso::CaricaUltimoUtente() {
    const QString u = vb::AsText(
        m_riferimenti->GetRiferimentoStandard(QStringLiteral("Accesso ") + mcr::GetNomeComputer()));
    // With nothing remembered, the first user of the list stays selected. The combo is editable,
    // so a remembered name that is no longer in the list is still shown as text.
    if (!u.isEmpty()) cmbUtente->setCurrentText(u);
}

// The key joins "Accesso " and the computer name, so each computer remembers its own last user. It
// must match the key in CaricaUltimoUtente. Only a successful login calls this.
void frmAccesso::SalvaUltimoUtente() {
    m_riferimenti->SetRiferimentoStandard(QStringLiteral("Accesso ") + mcr::GetNomeComputer(),
                                          Variant(cmbUtente->currentText()));
}

void frmAccesso::RefreshData() {
    const QDate d = QDate::currentDate();
    txtData[0]->setText(d.toString(QStringLiteral("dd")));
    txtData[1]->setText(d.toString(QStringLiteral("MM")));
    txtData[2]->setText(d.toString(QStringLiteral("yy")));
}

// Called by the timer each second. The date boxes are written only at load and by cmdReset.
void frmAccesso::RefreshOra() {
    const QTime t = QTime::currentTime();
    txtData[3]->setText(t.toString(QStringLiteral("hh")));
    txtData[4]->setText(t.toString(QStringLiteral("mm")));
    txtData[5]->setText(t.toString(QStringLiteral("ss")));
}

void frmAccesso::cmdOk_Click() {
    ui().SetHourglass(true);
    try {
        const bool ok = m_utenti->Verifica_Password(cmbUtente->currentText(), txtPwd->text());
        // Switched off before any message box or the closing of the window.
        ui().SetHourglass(false);
        if (ok) {
            mrc::UtenteCollegato = cmbUtente->currentText();
            SalvaUltimoUtente();
            timAccesso->stop();
            accept();
            return;
        }
        Beep();
        MsgBox(QStringLiteral("Password errata."), vbCritical, QStringLiteral("Ravo 7"));
        txtPwd->setFocus(Qt::OtherFocusReason);
        txtPwd->selectAll();
        // The count is raised before the test: the first two failures leave 1 and 2 and the window
        // stays open, the third gives 3 and ends the login. The message is shown for the third one
        // too.
        if (++m_tentativi > 2) {
            m_termina = true;
            timAccesso->stop();
            QDialog::reject();
        }
    } catch (const RuntimeError& e) {
        // The error may come before or after the hourglass was switched off; a second switch-off
        // does nothing, because SetHourglass ignores an unchanged state. An error is not counted
        // as a failed attempt, and the window stays open.
        ui().SetHourglass(false);
        Beep();
        MsgBox(QStringLiteral("Errore non gestito. Codice: ") + QString::number(e.Number()) + QStringLiteral("\r") +
                   e.Description(),
               vbCritical, windowTitle());
    }
}

void frmAccesso::cmdAnnulla_Click() { reject(); }

bool frmAccesso::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* l = qobject_cast<QLabel*>(o);
        if (l && l->objectName() == QLatin1String("Label4(7)")) mcr::ApriDocumento(this, l->text());
        else if (l && l->objectName() == QLatin1String("Label4(8)")) mcr::ApriEmail(this, l->text());
    }
    // The event is only observed: it still goes on to the label.
    return QDialog::eventFilter(o, e);
}

void frmAccesso::reject() {
    // Cancel, Esc and the close box all end the program: no opening without a login.
    m_termina = true;
    // The flag is set and the timer stopped before the base call, which closes the window and lets
    // the caller's exec return and read TerminaProgramma.
    timAccesso->stop();
    QDialog::reject();
}

} // namespace ravo
