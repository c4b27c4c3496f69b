#include "print/frmMessaggioEmail.h"
#include "db/sqlite/SqliteFile.h"
#include <QBuffer>
#include "core/clsRiferimentiStandard.h"
#include "common/MailSender.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FormRegistry.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "print/clsKelmo.h"
#include "ui/UserInterface.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;

namespace {

const QString kTitoloVuoto = QStringLiteral("Nuovo messaggio");

frmMessaggioEmail::SceltaFile& sceltaFile()
{
    static frmMessaggioEmail::SceltaFile s;
    return s;
}

QString scegliFile(QWidget* finestra, int tipo)
{
    if (sceltaFile())
        return sceltaFile()(finestra, tipo);
    const QString tutti = QStringLiteral("Tutti Files (*)");
    const QString testo = QStringLiteral("File ascii (*.txt)");
    QString scelto = tipo == 2 ? testo : tutti;
    return QFileDialog::getOpenFileName(finestra, QString(), QString(), tutti + QStringLiteral(";;") + testo, &scelto);
}

frmMessaggioEmail::Mostra& mostra()
{
    static frmMessaggioEmail::Mostra m;
    return m;
}

QPushButton* pulsante(const QString& nome, const QString& testo, QWidget* parent)
{
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(nome);
    // Enter belongs to the window (it sends), never to a default button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QString voceDestinatario(const QString& testo)
{
    return QString(frmMessaggioEmail::kRientro, QLatin1Char(' ')) + testo;
}

QLabel* etichetta(const QString& nome, const QString& testo, QWidget* parent)
{
    auto* l = new QLabel(testo, parent);
    l->setObjectName(nome);
    return l;
}

} // namespace

void frmMessaggioEmail::RegistraSceltaFile(SceltaFile scelta)
{
    sceltaFile() = std::move(scelta);
}

void frmMessaggioEmail::RegistraMostra(Mostra m)
{
    mostra() = std::move(m);
}

frmMessaggioEmail::frmMessaggioEmail(QWidget* parent)
    : QDialog(parent), m_riferimenti(std::make_unique<clsRiferimentiStandard>())
{
    setObjectName(QStringLiteral("frmMessaggioEmail"));
    setWindowTitle(kTitoloVuoto);
    setModal(true);
    m_riferimenti->cn = modRavoClient::ConnessioneAziendaAttiva();

    acbControlli = new ActiveBar(this);
    acbControlli->setObjectName(QStringLiteral("acbControlli"));
    ActiveBarBand* b =
        acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuInvia"), QStringLiteral("Invia"), QStringLiteral("Invia il messaggio"));
    b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("&Esci"), QStringLiteral("Chiude senza inviare"));

    auto* g = new QGridLayout;
    txtDestinatario = new QLineEdit(this);
    txtDestinatario->setObjectName(QStringLiteral("txtDestinatario"));
    txtDestinatario->setToolTip(QStringLiteral("Indicare il destinatario, è anche possibile indicare più indirizzi "
                                               "email separandoli con un punto e virgola"));
    cmdIns = pulsante(QStringLiteral("cmdIns"), QStringLiteral("Inserisci"), this);
    cmdCanc = pulsante(QStringLiteral("cmdCanc"), QStringLiteral("Elimina"), this);
    lstDestinatari = new QListWidget(this);
    lstDestinatari->setObjectName(QStringLiteral("lstDestinatari"));
    cmbArchiviEmail = new QComboBox(this);
    cmbArchiviEmail->setObjectName(QStringLiteral("cmbArchiviEmail"));
    cmdSelezionaDa = pulsante(QStringLiteral("cmdSelezionaDa"), QStringLiteral("Seleziona da"), this);
    txtOggetto = new QLineEdit(this);
    txtOggetto->setObjectName(QStringLiteral("txtOggetto"));
    txtMessaggio = new QPlainTextEdit(this);
    txtMessaggio->setObjectName(QStringLiteral("txtMessaggio"));
    txtMessaggio->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMessaggio->setTabChangesFocus(true);
    lstAllegati = new QListWidget(this);
    lstAllegati->setObjectName(QStringLiteral("lstAllegati"));
    cmdInsAttachment = pulsante(QStringLiteral("cmdInsAttachment"), QStringLiteral("Aggiungi"), this);
    cmdCancAttachment = pulsante(QStringLiteral("cmdCancAttachment"), QStringLiteral("Elimina"), this);

    int r = 0;
    g->addWidget(etichetta(QStringLiteral("lblDestinatario"), QStringLiteral("Destinatario"), this), r, 0);
    g->addWidget(txtDestinatario, r, 1);
    g->addWidget(cmdIns, r, 2);
    g->addWidget(cmdCanc, r, 3);
    ++r;
    g->addWidget(lstDestinatari, r, 1, 1, 3);
    ++r;
    g->addWidget(cmbArchiviEmail, r, 1);
    g->addWidget(cmdSelezionaDa, r, 2, 1, 2);
    ++r;
    g->addWidget(etichetta(QStringLiteral("lblOggetto"), QStringLiteral("Oggetto"), this), r, 0);
    g->addWidget(txtOggetto, r, 1, 1, 3);
    ++r;
    g->addWidget(etichetta(QStringLiteral("lblMessaggio"), QStringLiteral("Messaggio"), this), r, 0, Qt::AlignTop);
    g->addWidget(txtMessaggio, r, 1, 1, 3);
    g->setRowStretch(r, 1);
    ++r;
    g->addWidget(etichetta(QStringLiteral("lblAllegati"), QStringLiteral("Allegati"), this), r, 0, Qt::AlignTop);
    g->addWidget(lstAllegati, r, 1);
    g->addWidget(cmdInsAttachment, r, 2, Qt::AlignTop);
    g->addWidget(cmdCancAttachment, r, 3, Qt::AlignTop);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    acbControlli->attach(static_cast<QWidget*>(this));
    modRavoClient::ImpostaScorciatoieTastiera(acbControlli);
    resize(620, 520);

    FormEvents* fe = FormEvents::install(this);
    for (QLineEdit* campo : {txtDestinatario, txtOggetto}) {
        fe->onGotFocus(campo, [campo] { modRavoClient::EvidenziaCampo(campo); });
        fe->onLostFocus(campo, [campo] { modRavoClient::RipristinaCampo(campo); });
    }
    // Enter sends and Esc closes, except in the text, where Enter starts a new line.
    fe->onFormKeyPress([this](int& k) {
        if (txtMessaggio->hasFocus())
            return;
        mfc::KeyPressFormElabora(this, k);
    });
    connect(acbControlli, &ActiveBar::ToolClick, this, [this, fe](ActiveBarTool* t) {
        if (t->Name() == QLatin1String("mnuInvia")) {
            if (fe->ValidateActiveControl())
                Elabora();
        } else if (t->Name() == QLatin1String("mnuEsci")) {
            reject();
        }
    });
    connect(txtOggetto, &QLineEdit::textChanged, this,
            [this](const QString& s) { setWindowTitle(s.isEmpty() ? kTitoloVuoto : s); });
    connect(cmdIns, &QPushButton::clicked, this, [this] { aggiungiDestinatario(); });
    connect(cmdCanc, &QPushButton::clicked, this, [this] { rimuovi(lstDestinatari); });
    connect(cmdInsAttachment, &QPushButton::clicked, this, [this] { aggiungiAllegato(); });
    connect(cmdCancAttachment, &QPushButton::clicked, this, [this] { rimuovi(lstAllegati); });
    connect(cmdSelezionaDa, &QPushButton::clicked, this, [this] { leggiDestinatari(); });

    mfc::ImpostaControlliForm(this, 315);
    Init_Controlli();
}

frmMessaggioEmail::~frmMessaggioEmail() = default;

void frmMessaggioEmail::Init_Controlli()
{
    cmbArchiviEmail->clear();
    cmbArchiviEmail->addItems({QStringLiteral("Anagrafica clienti"), QStringLiteral("Anagrafica fornitori"),
                               QStringLiteral("Anagrafiche comuni"), QStringLiteral("File di testo")});
    cmbArchiviEmail->setCurrentIndex(0);
    ClientPosta = 0;
    Priorita = 0;
    ConfermaLettura = false;
}

void frmMessaggioEmail::Compila(const QString& destinatario, const QString& oggetto, const QString& messaggio,
                                const QStringList& allegati)
{
    txtDestinatario->setText(destinatario);
    txtOggetto->setText(oggetto);
    txtMessaggio->setPlainText(messaggio);
    lstAllegati->addItems(allegati);
}

void frmMessaggioEmail::MostraModale()
{
    if (mostra()) {
        mostra()(*this);
        return;
    }
    exec();
}

void frmMessaggioEmail::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    mfc::CentraForm(this);
}

bool frmMessaggioEmail::InviaMessaggio(const QString& avar_Destinatario, const QString& avar_Oggetto,
                                       const QString& avar_Messaggio, const QStringList& avar_NomeAllegati,
                                       bool bln_InviaDirettamente, qint16 avar_numeroAllegati, bool tramitePEC)
{
    MessaggioPosta m;
    m.destinatari = avar_Destinatario;
    m.oggetto = avar_Oggetto;
    m.testo = avar_Messaggio;
    m.allegati = avar_NomeAllegati.mid(0, qMax<qint16>(avar_numeroAllegati, 0));
    m.inviaDirettamente = bln_InviaDirettamente;
    m.priorita = Priorita;
    m.confermaLettura = ConfermaLettura;
    switch (ClientPosta) {
    case 0:
        return mcr::InviaMailMAPI(m.destinatari, m.oggetto, m.testo, m.allegati, m.inviaDirettamente,
                                  qint16(m.allegati.size()));
    case 1:
        return InviaTramiteMapiAvanzata(m);
    case 2:
        return InviaTramiteMailSender(*m_riferimenti, m, tramitePEC, windowTitle());
    default:
        mcr::MousePointerDefault();
        Beep();
        MsgBox(QStringLiteral("Client di posta non previsto: il messaggio non è stato inviato."), vbExclamation,
               windowTitle());
        return false;
    }
}

bool frmMessaggioEmail::Verifica_campi_obbligatori()
{
    QWidget* mancante = nullptr;
    if (lstDestinatari->count() == 0 && txtDestinatario->text().trimmed().isEmpty())
        mancante = txtDestinatario;
    else if (txtOggetto->text().trimmed().isEmpty())
        mancante = txtOggetto;
    if (!mancante)
        return true;
    Beep();
    MsgBox(QStringLiteral("Campo obbligatorio."), vbExclamation, windowTitle());
    mfc::ImpostaFocus(mancante);
    return false;
}

void frmMessaggioEmail::Elabora()
{
    if (!Verifica_campi_obbligatori())
        return;
    if (!txtDestinatario->text().trimmed().isEmpty())
        aggiungiDestinatario();
    mcr::MousePointerClessidra();
    const QStringList allegati = mcr::ListaInArray(lstAllegati);
    const QString oggetto = txtOggetto->text();
    const QString testo = txtMessaggio->toPlainText();
    QList<QListWidgetItem*> serviti;
    for (int i = 0; i < lstDestinatari->count(); ++i) {
        QListWidgetItem* voce = lstDestinatari->item(i);
        if (InviaMessaggio(voce->text().mid(kRientro), oggetto, testo, allegati, true, qint16(allegati.size()),
                           inviaTramitePEC))
            serviti << voce;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    const bool tutti = serviti.size() == lstDestinatari->count();
    for (QListWidgetItem* voce : serviti)
        delete voce;
    mcr::MousePointerDefault();
    if (tutti)
        accept();
    else if (lstDestinatari->count() > 0)
        lstDestinatari->setCurrentRow(0);
}

void frmMessaggioEmail::aggiungiVoce(const QString& testo)
{
    lstDestinatari->addItem(voceDestinatario(testo));
}

void frmMessaggioEmail::aggiungiDestinatario()
{
    const QString testo = txtDestinatario->text().trimmed();
    if (testo.isEmpty()) {
        Beep();
        return;
    }
    const QString voce = voceDestinatario(testo);
    const int sel = lstDestinatari->currentItem() && lstDestinatari->currentItem()->isSelected()
        ? lstDestinatari->currentRow() : -1;
    int pos = lstDestinatari->count();
    if (sel >= 0 && sel < lstDestinatari->count() - 1)
        pos = sel;
    lstDestinatari->insertItem(pos, voce);
    lstDestinatari->setCurrentRow(pos);
    txtDestinatario->clear();
    mfc::ImpostaFocus(txtDestinatario);
}

void frmMessaggioEmail::rimuovi(QListWidget* lista)
{
    QListWidgetItem* corrente = lista->currentItem();
    if (!corrente || !corrente->isSelected()) {
        Beep();
        return;
    }
    const int riga = lista->row(corrente);
    delete corrente;
    if (lista->count() > 0)
        lista->setCurrentRow(qMin(riga, lista->count() - 1));
}

void frmMessaggioEmail::aggiungiAllegato()
{
    const QString file = scegliFile(this, 1);
    if (!file.isEmpty())
        lstAllegati->addItem(file);
}

void frmMessaggioEmail::leggiDestinatari()
{
    if (cmbArchiviEmail->currentText().toUpper() != QLatin1String("FILE DI TESTO"))
        return;
    const QString file = scegliFile(this, 2);
    if (file.isEmpty())
        return;
    // Read through the engine, as every file the user picks.
    QByteArray dati;
    if (!db::LeggiFile(file, dati))
        return;
    QBuffer f(&dati);
    f.open(QIODevice::ReadOnly | QIODevice::Text);
    QTextStream in(&f);
    // A blank line names nobody: it would only make a message without a recipient.
    while (!in.atEnd()) {
        const QString riga = in.readLine().trimmed();
        if (!riga.isEmpty())
            aggiungiVoce(riga);
    }
}

void RegistraMessaggioEmail()
{
    FormRegistry::Register(QStringLiteral("frmMessaggioEmail"), [] { return new frmMessaggioEmail; });
    clsKelmo::RegistraInvioMessaggio([](const clsKelmo::MessaggioEmail& m) {
        frmMessaggioEmail f;
        f.ClientPosta = m.clientPosta;
        f.Priorita = m.priorita;
        f.ConfermaLettura = m.confermaLettura;
        if (m.inviaDirettamente) {
            f.InviaMessaggio(m.destinatario, m.oggetto, m.messaggio, m.allegati, true, qint16(m.allegati.size()),
                             m.tramitePEC);
            return;
        }
        f.Compila(m.destinatario, m.oggetto, m.messaggio, m.allegati);
        f.inviaTramitePEC = m.tramitePEC;
        mcr::MousePointerDefault();
        f.MostraModale();
    });
}

} // namespace ravo::client
