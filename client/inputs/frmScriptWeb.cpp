#include "frmScriptWeb.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/modFormattazioneCampi.h"
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include "runtime/ScritturaFile.h"
#include <QVBoxLayout>

namespace ravo::client {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QPlainTextEdit* casella(QWidget* parent, QVBoxLayout* v, const QString& nome, const QString& etichetta, bool sola) {
    auto* l = new QLabel(etichetta, parent);
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(nome);
    t->setReadOnly(sola);
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    l->setBuddy(t);
    v->addWidget(l);
    v->addWidget(t);
    return t;
}
} // namespace

QString frmScriptWeb::FileEsempio() {
    return modRavoClient::PathApplicazione() + QStringLiteral("/Temp/esempio di script compilazione automatica.txt");
}

frmScriptWeb::frmScriptWeb(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmScriptWeb"));
    setWindowTitle(QStringLiteral("Script per compilazione automatica della pagina Web"));
    setModal(true);
    resize(560, 520);

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuSalva"), QStringLiteral("Sa&lva"), QStringLiteral("Salva i dati"));
    b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("&Esci"), QStringLiteral("Esci dalla maschera"));
    b->addTool(QStringLiteral("mnuEsempio"), QStringLiteral("Esempio"), QStringLiteral("Esempio di script"));

    auto* v = new QVBoxLayout(this);
    txtVariabili = casella(this, v, QStringLiteral("txtVariabili"), QStringLiteral("Variabili disponibili per indicare il valore"), true);
    txtComandi = casella(this, v, QStringLiteral("txtComandi"), QStringLiteral("Comandi disponibili"), true);
    txtComandi->setPlainText(QStringLiteral("NomeOggetto.value=valore\nNomeOggetto.click\n"
                                            "Submit (click sull'oggetto submit)\nSleep (attende un secondo)\n"));
    txtScript = casella(this, v, QStringLiteral("txtScript"), QStringLiteral("Script compilazione automatica pagina Web"), false);
    v->setStretchFactor(txtScript, 2);
    acbControlli->attach(static_cast<QWidget*>(this));
    modRavoClient::ImpostaScorciatoieTastiera(acbControlli);

    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        if (t->Name() == QLatin1String("mnuSalva")) Elabora();
        else if (t->Name() == QLatin1String("mnuEsci")) reject();
        else if (t->Name() == QLatin1String("mnuEsempio")) CreaEsempioScript();
    });
}

void frmScriptWeb::Elabora() {
    QString s = txtScript->toPlainText();
    s.replace(kCrLf, QStringLiteral("\n"));
    s.replace(QLatin1Char('\n'), kCrLf);
    testoScript = s;
    premutoOk = true;
    accept();
}

void frmScriptWeb::CreaEsempioScript() {
    const QString file = FileEsempio();
    if (!QDir().mkpath(QFileInfo(file).path())) return;
    ScritturaFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return;
    out.write("nome_utente.value=<User>\r\npassw.value=<Password>\r\nshow.click\r\n");
    if (!out.chiudi()) return;
    modComuniRavo::ApriDocumento(this, file);
}

void frmScriptWeb::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    modFormattazioneCampi::CentraForm(this);
}

} // namespace ravo::client
