// The mail account settings windows; see frmInternalMailerParameters.h.
#include "mail/frmInternalMailerParameters.h"
#include "core/SecretStore.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "mail/modInternalMailer.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;

frmInternalMailerParameters::~frmInternalMailerParameters() = default;

frmInternalMailerParameters::frmInternalMailerParameters(bool pec, QWidget* parent)
    : QDialog(parent), m_pec(pec), m_riferimenti(std::make_unique<clsRiferimentiStandard>())
{
    setObjectName(pec ? QStringLiteral("frmInternalMailerParametersCDO") : QStringLiteral("frmInternalMailerParameters"));
    setWindowTitle(pec ? QStringLiteral("Parametri Internal Mail Sender PEC") : QStringLiteral("Parametri Internal Mail Sender"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_riferimenti->cn = modRavoClient::ConnessioneAziendaAttiva();

    auto testo = [this](const char* nome, QWidget* padre) {
        auto* t = new QLineEdit(padre);
        t->setObjectName(QLatin1String(nome));
        connect(t, &QLineEdit::textChanged, this, [this] {
            if (!m_caricamento)
                m_modificato = true;
        });
        return t;
    };
    auto etichetta = [](const char* nome, const QString& s, QWidget* padre) {
        auto* l = new QLabel(s, padre);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    auto casella = [this](const char* nome, const QString& s, QWidget* padre) {
        auto* c = new QCheckBox(s, padre);
        c->setObjectName(QLatin1String(nome));
        return c;
    };

    auto* v = new QVBoxLayout(this);
    fraOptions = new QGroupBox(QStringLiteral("Server di posta in uscita (SMTP)"), this);
    fraOptions->setObjectName(QStringLiteral("fraOptions"));
    auto* g = new QGridLayout(fraOptions);
    txtServer = testo("txtServer", fraOptions);
    txtServer->setToolTip(QStringLiteral("Nome o indirizzo ip del server di posta in uscita"));
    txtServer->setMinimumWidth(260);
    txtPortaSMTP = testo("txtPortaSMTP", fraOptions);
    txtPortaSMTP->setMaximumWidth(80);
    ckLogin = casella("ckLogin", QStringLiteral("Autenticazione server SMTP"), fraOptions);
    ckLogin->setToolTip(QStringLiteral("Use Login Authorization When Connecting to a Host"));
    txtUserName = testo("txtUserName", fraOptions);
    txtPassword = testo("txtPassword", fraOptions);
    txtPassword->setEchoMode(QLineEdit::Password);
    lblUserName = etichetta("lblUserName", QStringLiteral("Username"), fraOptions);
    lblPassword = etichetta("lblPassword", QStringLiteral("Password"), fraOptions);
    g->addWidget(etichetta("lblServer", QStringLiteral("Server SMTP"), fraOptions), 0, 0);
    g->addWidget(txtServer, 0, 1, 1, 2);
    g->addWidget(etichetta("Label1", QStringLiteral("Porta SMTP"), fraOptions), 1, 0);
    g->addWidget(txtPortaSMTP, 1, 1);
    g->addWidget(ckLogin, 2, 0, 1, 3);
    g->addWidget(lblUserName, 3, 0);
    g->addWidget(txtUserName, 3, 1, 1, 2);
    g->addWidget(lblPassword, 4, 0);
    g->addWidget(txtPassword, 4, 1, 1, 2);
    if (pec) {
        chkSSL = casella("chkSSL", QStringLiteral("Connessione crittografata (SSL)"), fraOptions);
        txtTimeout = testo("txtTimeout", fraOptions);
        txtTimeout->setMaximumWidth(80);
        g->addWidget(chkSSL, 5, 0, 1, 3);
        g->addWidget(etichetta("Label2", QStringLiteral("Time out"), fraOptions), 6, 0);
        g->addWidget(txtTimeout, 6, 1);
    }
    g->setColumnStretch(2, 1);
    v->addWidget(fraOptions);

    auto* altri = new QGridLayout;
    txtFromName = testo("txtFromName", this);
    txtFrom = testo("txtFrom", this);
    ckHtml = casella("ckHtml", QStringLiteral("Testo messaggi formato HTML"), this);
    ckHtml->setToolTip(QStringLiteral("Mail Body is HTML / Plain Text"));
    chkCC = casella("chkCC", QStringLiteral("Inoltra Carbon Copy all'indirizzo"), this);
    txtCC = testo("txtCC", this);
    lblCC = etichetta("lblCC", QStringLiteral("Indirizzo CC"), this);
    altri->addWidget(etichetta("lblFromName", QStringLiteral("Nome visual. mitt."), this), 0, 0);
    altri->addWidget(txtFromName, 0, 1);
    altri->addWidget(etichetta("lblFrom", QStringLiteral("Email mittente"), this), 1, 0);
    altri->addWidget(txtFrom, 1, 1);
    altri->addWidget(ckHtml, 2, 0, 1, 2);
    altri->addWidget(chkCC, 3, 0, 1, 2);
    altri->addWidget(lblCC, 4, 0);
    altri->addWidget(txtCC, 4, 1);
    v->addLayout(altri);

    auto* pulsanti = new QHBoxLayout;
    cmdSalva = new QPushButton(QStringLiteral("Salva"), this);
    cmdSalva->setObjectName(QStringLiteral("cmdSalva"));
    cmdChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    cmdSalva->setAutoDefault(false);
    cmdChiudi->setAutoDefault(false);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdSalva);
    pulsanti->addWidget(cmdChiudi);
    v->addLayout(pulsanti);

    QList<QWidget*> ordine{txtServer, txtPortaSMTP, ckLogin, txtUserName, txtPassword};
    if (pec)
        ordine << chkSSL << txtTimeout;
    ordine << txtFromName << txtFrom << ckHtml << chkCC << txtCC << cmdSalva << cmdChiudi;
    for (int i = 0; i + 1 < ordine.size(); ++i)
        setTabOrder(ordine[i], ordine[i + 1]);

    // Initial state: user, password and carbon copy off until their boxes are ticked.
    txtPortaSMTP->setText(QStringLiteral("25"));
    if (txtTimeout)
        txtTimeout->setText(QStringLiteral("30"));
    abilita(txtUserName, lblUserName, false);
    abilita(txtPassword, lblPassword, false);
    abilita(txtCC, lblCC, false);

    connect(ckLogin, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_caricamento)
            m_modificato = true;
        abilita(txtUserName, lblUserName, on);
        abilita(txtPassword, lblPassword, on);
    });
    connect(chkCC, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_caricamento)
            m_modificato = true;
        abilita(txtCC, lblCC, on);
    });
    connect(ckHtml, &QCheckBox::toggled, this, [this] {
        if (!m_caricamento)
            m_modificato = true;
    });
    if (chkSSL)
        connect(chkSSL, &QCheckBox::toggled, this, [this] {
            if (!m_caricamento)
                m_modificato = true;
        });
    connect(txtPassword, &QLineEdit::textEdited, this, [this] { m_passwordDigitata = true; });
    connect(cmdSalva, &QPushButton::clicked, this, [this] {
        if (salva())
            close();
    });
    connect(cmdChiudi, &QPushButton::clicked, this, [this] { close(); });

    FormEvents* fe = FormEvents::install(this);
    for (QLineEdit* t : {txtServer, txtUserName, txtPassword, txtFromName, txtFrom, txtCC}) {
        fe->onGotFocus(t, [t] { modRavoClient::EvidenziaCampo(t); });
        fe->onLostFocus(t, [t] { modRavoClient::RipristinaCampo(t); });
    }
    fe->onLostFocus(txtPortaSMTP, [this] { modRavoClient::RipristinaCampo(txtPortaSMTP); });
    fe->onKeyPress(txtPortaSMTP, [this](int& k) { mfc::KeyPressSoloCifre(txtPortaSMTP, k); });
    if (txtTimeout)
        fe->onKeyPress(txtTimeout, [this](int& k) { mfc::KeyPressSoloCifre(txtTimeout, k); });

    mfc::ImpostaControlliForm(this, 315, Variant(), false);
    CaricaParametri();
}

void frmInternalMailerParameters::abilita(QWidget* campo, QWidget* etichetta, bool on)
{
    if (on) {
        mfc::AbilitaControllo(campo);
        mfc::AbilitaControllo(etichetta);
    } else {
        mfc::DisabilitaControllo(campo, false);
        mfc::DisabilitaControllo(etichetta, false);
    }
}

QString frmInternalMailerParameters::Chiave(const QString& voce) const
{
    return modInternalMailer::ChiaveMail(voce + (m_pec ? QStringLiteral(" PEC") : QString()));
}

void frmInternalMailerParameters::CaricaParametri()
{
    if (!m_riferimenti->cn)
        return;   // no company open: the window shows its first-opening state
    m_caricamento = true;
    auto leggi = [this](const char* voce, const QString& def) {
        return m_riferimenti->GetRiferimentoStandard(Variant(Chiave(QLatin1String(voce))), Variant(def)).toString();
    };
    auto spunta = [&](QCheckBox* c, const char* voce) {
        c->setChecked(mcr::ConvertiInSingle(Variant(leggi(voce, QStringLiteral("0")))) == 1);
    };
    txtServer->setText(leggi(" - Server SMTP", QString()));
    txtPortaSMTP->setText(leggi(" - Porta SMTP", QStringLiteral("25")));
    spunta(ckLogin, " - Login SMTP");
    txtUserName->setText(leggi(" - Username SMTP", QString()));
    // The stored password is shown only masked; one this user cannot read stays empty.
    txtPassword->setText(modInternalMailer::DecifraPassword(leggi(" - Password SMTP", QString())));
    m_passwordDigitata = false;
    txtFromName->setText(leggi(" - Nome mittente", QString()));
    txtFrom->setText(leggi(" - Mail mittente", QString()));
    spunta(ckHtml, " - Testo HTML");
    spunta(chkCC, " - Carbon Copy");
    txtCC->setText(leggi(" - Mail Carbon Copy", QString()));
    if (m_pec) {
        txtTimeout->setText(m_riferimenti->GetRiferimentoStandard(Variant(modInternalMailer::ChiaveMail(QStringLiteral(" - Timeout PEC"))),
                                                                  Variant(QStringLiteral("30")))
                                .toString());
        chkSSL->setChecked(mcr::ConvertiInSingle(m_riferimenti->GetRiferimentoStandard(
                               Variant(modInternalMailer::ChiaveMail(QStringLiteral(" - Crittografia SSL PEC"))),
                               Variant(QStringLiteral("0")))) == 1);
    }
    m_caricamento = false;
    m_modificato = false;
}

void frmInternalMailerParameters::SalvaParametri()
{
    auto scrivi = [this](const QString& chiave, const QString& valore) {
        m_riferimenti->SetRiferimentoStandard(Variant(chiave), Variant(valore));
    };
    auto numero = [](QCheckBox* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    const db::ConnectionPtr& cn = m_riferimenti->cn;
    if (cn)
        cn->BeginTrans();
    try {
        scrivi(Chiave(QStringLiteral(" - Server SMTP")), txtServer->text().trimmed());
        scrivi(Chiave(QStringLiteral(" - Porta SMTP")), txtPortaSMTP->text().trimmed());
        scrivi(Chiave(QStringLiteral(" - Login SMTP")), numero(ckLogin));
        scrivi(Chiave(QStringLiteral(" - Username SMTP")), txtUserName->text().trimmed());
        // A stored password is rewritten only when a new one was typed.
        const QString chiavePw = Chiave(QStringLiteral(" - Password SMTP"));
        const QString memorizzata =
            m_riferimenti->GetRiferimentoStandard(Variant(chiavePw), Variant(QString())).toString();
        if (m_passwordDigitata || memorizzata.isEmpty())
            scrivi(chiavePw, SecretStore::Cifra(txtPassword->text().trimmed(), modInternalMailer::ScopoPassword()));
        else
            scrivi(chiavePw, memorizzata);
        scrivi(Chiave(QStringLiteral(" - Nome mittente")), txtFromName->text());
        scrivi(Chiave(QStringLiteral(" - Mail mittente")), txtFrom->text());
        scrivi(Chiave(QStringLiteral(" - Testo HTML")), numero(ckHtml));
        scrivi(Chiave(QStringLiteral(" - Carbon Copy")), numero(chkCC));
        scrivi(Chiave(QStringLiteral(" - Mail Carbon Copy")), txtCC->text());
        if (m_pec) {
            scrivi(modInternalMailer::ChiaveMail(QStringLiteral(" - Timeout PEC")), txtTimeout->text());
            scrivi(modInternalMailer::ChiaveMail(QStringLiteral(" - Crittografia SSL PEC")), numero(chkSSL));
        }
        if (cn)
            cn->CommitTrans();
    } catch (...) {
        if (cn)
            cn->RollbackTrans();
        throw;
    }
    m_passwordDigitata = false;
    m_modificato = false;
}

// A save that fails (the database, the user's key) is told and keeps the window open.
bool frmInternalMailerParameters::salva()
{
    try {
        SalvaParametri();
        return true;
    } catch (const RuntimeError& e) {
        MsgBox(e.Description(), vbCritical, windowTitle());
    } catch (const std::exception& e) {
        MsgBox(QString::fromLocal8Bit(e.what()), vbCritical, windowTitle());
    }
    return false;
}

bool frmInternalMailerParameters::chiudiConDomanda()
{
    if (!m_modificato)
        return true;
    Beep();
    const MsgBoxResult r = MsgBox(QStringLiteral("Attenzione i dati sono stati modificati.") + QChar(13) +
                                      QStringLiteral("Vuoi salvare le modifiche?"),
                                  vbQuestion + vbYesNoCancel, windowTitle());
    if (r == vbCancel)
        return false;
    return r != vbYes || salva();
}

void frmInternalMailerParameters::reject()
{
    // Every way out (Chiudi, the close box, Esc, after Salva) comes here.
    if (!chiudiConDomanda())
        return;
    QDialog::reject();
}

void frmInternalMailerParameters::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    mfc::CentraForm(this);
}

} // namespace ravo::client
