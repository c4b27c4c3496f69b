// The print destination dialog; see frmKelmoDestinazioneStampa.h.
#include "print/frmKelmoDestinazioneStampa.h"
#include "print/clsKelmo.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FormRegistry.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/LunghezzaMassima.h"
#include "fields/modFormattazioneCampi.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;

namespace {

// Option index -> caption, destination code and whether "Apri il documento generato" applies.
struct Opzione {
    // The position in kOpzioni is the option index used by the radio buttons, the pictures and
    // DisabledPeripheral. It is not the destination code: index 0 has code 2 and index 1 has code
    // 1, so the two must not be mixed.
    const char* caption;
    const char* sigla;
    qint32 codice;
    bool apri;
};
const Opzione kOpzioni[8] = {
    {"Stampante", "PRN", 2, false}, {"Anteprima", "ANT", 1, false}, {"File", "FILE", 3, false},
    {"PDF ", "PDF", 4, true},       {"Email PDF", "@PDF", 5, false}, {"HTML", "HTML", 6, true},
    {"RTF", "RTF", 7, true},        {"Excel", "XLSX", 8, true},
};

// The positions have meaning: abilitaScheda tests them as numbers, and position 2, the internal
// sender, is the one that enables the priority and the settings button. A new entry belongs at the
// end, with the limit in impostaClient raised to match.
const char* const kClient[3] = {
    "Libr. MAPI base (Outlook Express, Live Messanger)",
    "Libr. MAPI avanzata (Microsoft Outlook/Exchange)",
    "Mail sender interno",
};
// Priority list position -> stored value.
const qint32 kPriorita[3] = {3, 1, 5};

// The settings windows of the internal sender and of the PEC sender.
const char* const kFinestreParametri[2] = {"frmInternalMailerParameters", "frmInternalMailerParametersCDO"};

// Goes first in each filter list. The prompt preselects the second entry, so the specific type is
// offered and this one remains as a way out.
const QString kTutti = QStringLiteral("Tutti Files (*.*)");
const QString kInterna = QStringLiteral("(stampa interna)");

// Holds the real save prompt until RegistraSceltaFile replaces it. Unlike an unset callback, an
// empty one registered here does not bring the prompt back: chiediFile then answers with an empty
// path, as if the user had cancelled.
frmKelmoDestinazioneStampa::SceltaFile& sceltaFile()
{
    static frmKelmoDestinazioneStampa::SceltaFile s = [](QWidget* finestra, const QString& cartella,
                                                         const QStringList& filtri, const QString& proposto) {
        QFileDialog dlg(finestra, QString(), cartella);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setNameFilters(filtri);
        // value(1) gives an empty string for a list with fewer than two filters, where operator[]
        // would be out of range. The match below then fails and no default suffix is set.
        dlg.selectNameFilter(filtri.value(1));
        // Captures the extension between "(*." and ")": "File PDF (*.pdf)" gives "pdf", so a typed
        // name "elenco" comes back as "elenco.pdf".
        static const QRegularExpression estensione(QStringLiteral("\\(\\*\\.([^)]+)\\)"));
        const QRegularExpressionMatch m = estensione.match(filtri.value(1));
        if (m.hasMatch())
            dlg.setDefaultSuffix(m.captured(1));
        if (!proposto.isEmpty())
            dlg.selectFile(proposto);
        // Cancelling and accepting without a file both give an empty path, which Ok treats as a
        // reason to stay open.
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return QString();
        return dlg.selectedFiles().constFirst();
    };
    return s;
}

// The folder a prompt opens in; a folder that cannot be made leaves the prompt to say so.
// The picture of an option: a sheet with the kind's short name.
QPixmap figura(const QString& sigla)
{
    QPixmap p(40, 48);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(60, 60, 60), 1.5));
    g.setBrush(Qt::white);
    // A 32 by 44 sheet inside the 40 by 48 picture, leaving 4 pixels at each side and 2 above and
    // below for the outline.
    g.drawRect(QRectF(4, 2, 32, 44));
    QFont f = g.font();
    // Names of four characters, such as "HTML" or "XLSX", get the smaller type so that they fit
    // the sheet's width; "PDF" and the other short ones use 10 pixels.
    f.setPixelSize(sigla.size() > 3 ? 8 : 10);
    f.setBold(true);
    g.setFont(f);
    g.setPen(QColor(20, 60, 140));
    g.drawText(QRectF(4, 2, 32, 44), Qt::AlignCenter, sigla);
    return p;
}

} // namespace

void frmKelmoDestinazioneStampa::RegistraSceltaFile(SceltaFile scelta)
{
    sceltaFile() = std::move(scelta);
}

frmKelmoDestinazioneStampa::frmKelmoDestinazioneStampa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKelmoDestinazioneStampa"));
    setWindowTitle(QStringLiteral("Scelta destinazione di stampa"));
    setModal(true);

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuOk"), QStringLiteral("&Ok"));
    b->addTool(QStringLiteral("mnuAnnulla"), QStringLiteral("&Annulla"));
    b->addTool(QStringLiteral("mnuStampante"), QStringLiteral("&Imposta &stampante"));
    b->addTool(QStringLiteral("mnuPagina"), QStringLiteral(" &Imposta pagina"));

    auto* v = new QVBoxLayout(this);

    // The eight options in two rows of four, each under its picture.
    auto* fraOpzioni = new QGroupBox(this);
    fraOpzioni->setObjectName(QStringLiteral("fraTipoStampa"));
    auto* go = new QGridLayout(fraOpzioni);
    // Maps a place in the grid to an option index, so the layout can change without touching the
    // indexes the rest of the class relies on.
    static const int ordine[8] = {0, 1, 2, 7, 3, 4, 5, 6};   // "Stampante", "Anteprima", "File", "Excel" above
    for (int pos = 0; pos < 8; ++pos) {
        const int i = ordine[pos];
        imgOutput[i] = new QLabel(fraOpzioni);
        imgOutput[i]->setObjectName(QStringLiteral("imgOutput(%1)").arg(i));
        imgOutput[i]->setPixmap(figura(QLatin1String(kOpzioni[i].sigla)));
        imgOutput[i]->setAlignment(Qt::AlignCenter);
        optTipoStampa[i] = new QRadioButton(QLatin1String(kOpzioni[i].caption), fraOpzioni);
        optTipoStampa[i]->setObjectName(QStringLiteral("optTipoStampa(%1)").arg(i));
        // Each row of options takes two grid rows, picture above button. Place 4 holds option 3,
        // "PDF ": picture in row 2, button in row 3, column 0.
        go->addWidget(imgOutput[i], (pos / 4) * 2, pos % 4);
        go->addWidget(optTipoStampa[i], (pos / 4) * 2 + 1, pos % 4);
        // The signal is clicked, which only the user raises. Code that calls setChecked must call
        // clicOpzione itself, as the constructor, the picture clicks and DisabledPeripheral do.
        connect(optTipoStampa[i], &QRadioButton::clicked, this, [this, i] { clicOpzione(i); });
    }
    v->addWidget(fraOpzioni);

    auto* fraDati = new QGroupBox(this);
    fraDati->setObjectName(QStringLiteral("fraDati"));
    auto* gd = new QGridLayout(fraDati);
    lblStampante = new QLabel(QStringLiteral("Stampante: "), fraDati);
    lblStampante->setObjectName(QStringLiteral("lblStampante"));
    lblPercorso = new QLabel(QStringLiteral("Percorso: "), fraDati);
    lblPercorso->setObjectName(QStringLiteral("lblPercorso"));
    lblReport = new QLabel(QStringLiteral("Report: "), fraDati);
    lblReport->setObjectName(QStringLiteral("lblReport"));
    lblEmailLabel = new QLabel(QStringLiteral("Email:"), fraDati);
    lblEmailLabel->setObjectName(QStringLiteral("lblEmailLabel"));
    lblEmail = new QLabel(fraDati);
    lblEmail->setObjectName(QStringLiteral("lblEmail"));
    gd->addWidget(lblStampante, 0, 0, 1, 4);
    gd->addWidget(lblPercorso, 1, 0, 1, 4);
    gd->addWidget(lblReport, 2, 0, 1, 4);
    gd->addWidget(lblEmailLabel, 3, 0);
    gd->addWidget(lblEmail, 3, 1, 1, 3);
    auto* lblCopie = new QLabel(QStringLiteral("N. Copie:"), fraDati);
    lblCopie->setObjectName(QStringLiteral("lblCopie"));
    txtCopie = new QLineEdit(QStringLiteral("1"), fraDati);
    txtCopie->setObjectName(QStringLiteral("txtCopie"));
    txtCopie->setMaximumWidth(60);
    ImpostaMaxLength(txtCopie, 3);
    vscCopie = new QScrollBar(Qt::Vertical, fraDati);
    vscCopie->setObjectName(QStringLiteral("vscCopie"));
    vscCopie->setRange(1, 1000);
    // Set before valueChanged is connected further down, so this does not write into txtCopie.
    vscCopie->setValue(1);
    vscCopie->setFocusPolicy(Qt::StrongFocus);
    vscCopie->setFixedHeight(txtCopie->sizeHint().height());
    auto* copie = new QHBoxLayout;
    copie->addWidget(lblCopie);
    copie->addWidget(txtCopie);
    copie->addWidget(vscCopie);
    copie->addStretch();
    gd->addLayout(copie, 4, 0, 1, 4);
    chkEmailDiretto = new QCheckBox(QStringLiteral("Se possibile invia email senza conferma"), fraDati);
    chkEmailDiretto->setObjectName(QStringLiteral("chkEmailDiretto"));
    chkComprimi = new QCheckBox(QStringLiteral("Comprimi gli allegati in formato .ZIP"), fraDati);
    chkComprimi->setObjectName(QStringLiteral("chkComprimi"));
    chkComprimi->setToolTip(
        QStringLiteral("Selezionare per attivare la compressione degli allegati alle email in formato .ZIP"));
    chkApriDocumento = new QCheckBox(QStringLiteral("Apri il documento generato"), fraDati);
    chkApriDocumento->setObjectName(QStringLiteral("chkApriDocumento"));
    gd->addWidget(chkEmailDiretto, 5, 0, 1, 4);
    gd->addWidget(chkComprimi, 6, 0, 1, 4);
    gd->addWidget(chkApriDocumento, 7, 0, 1, 4);
    v->addWidget(fraDati);

    tabParametriEmail = new QTabWidget(this);
    tabParametriEmail->setObjectName(QStringLiteral("tabParametriEmail"));
    // Builds two pages with the same controls: index 0 is the standard mail and index 1 the PEC.
    // The same index picks the element in every per-page array, and the object names differ by the
    // "PEC" suffix.
    for (int s = 0; s < 2; ++s) {
        const QString suffisso = s == 0 ? QString() : QStringLiteral("PEC");
        auto* pagina = new QWidget(tabParametriEmail);
        pagina->setObjectName(QStringLiteral("fraParametriEmail") + suffisso);
        auto* g = new QGridLayout(pagina);
        cmdConfiguraEmailSender[s] = new QPushButton(QStringLiteral("..."), pagina);
        cmdConfiguraEmailSender[s]->setObjectName(QStringLiteral("cmdConfiguraEmailSender") + suffisso);
        cmdConfiguraEmailSender[s]->setToolTip(QStringLiteral("Configura mail sender interno"));
        auto* lblClient = new QLabel(QStringLiteral("Mail sender:"), pagina);
        lblClient->setObjectName(QStringLiteral("lblClientPosta") + suffisso);
        cmbClientPosta[s] = new QComboBox(pagina);
        cmbClientPosta[s]->setObjectName(QStringLiteral("cmbClientPosta") + suffisso);
        cmbClientPosta[s]->setToolTip(QStringLiteral("Seleziona il client di posta da utilizzare per l'invio delle email"));
        lblPriorita[s] = new QLabel(QStringLiteral("Priorità:"), pagina);
        lblPriorita[s]->setObjectName(QStringLiteral("lblPriorita") + suffisso);
        cmbPriorita[s] = new QComboBox(pagina);
        cmbPriorita[s]->setObjectName(QStringLiteral("cmbPriorita") + suffisso);
        cmbPriorita[s]->setToolTip(QStringLiteral("Imposta la priorità del messaggio"));
        chkConfermaLettura[s] = new QCheckBox(QStringLiteral("Richiedi conferma lettura"), pagina);
        chkConfermaLettura[s]->setObjectName(QStringLiteral("chkConfermaLettura") + suffisso);
        chkConfermaLettura[s]->setToolTip(QStringLiteral("Selezionare per richiedere la conferma di lettura"));
        g->addWidget(lblClient, 0, 0);
        g->addWidget(cmbClientPosta[s], 0, 1);
        g->addWidget(cmdConfiguraEmailSender[s], 0, 2);
        g->addWidget(lblPriorita[s], 1, 0);
        g->addWidget(cmbPriorita[s], 1, 1);
        g->addWidget(chkConfermaLettura[s], 2, 0, 1, 3);
        tabParametriEmail->addTab(pagina, s == 0 ? QStringLiteral("Email standard") : QStringLiteral("PEC"));
        for (const char* t : kClient)
            cmbClientPosta[s]->addItem(QString::fromUtf8(t));
        // The order must follow kPriorita, which turns the position into the stored value:
        // "Normale" is 3, "Alta" 1 and "Bassa" 5.
        for (const char* t : {"Normale", "Alta", "Bassa"})
            cmbPriorita[s]->addItem(QLatin1String(t));
        cmbClientPosta[s]->setCurrentIndex(0);
        cmbPriorita[s]->setCurrentIndex(0);
        // activated, unlike currentIndexChanged, is raised by the user's choice and not by
        // setCurrentIndex. The setters called from code therefore update the members on their own.
        connect(cmbClientPosta[s], &QComboBox::activated, this, [this, s](int i) {
            m_client[s] = qint16(i);
            abilitaScheda(s);
        });
        connect(cmbPriorita[s], &QComboBox::activated, this,
                [this, s](int i) { m_priorita[s] = kPriorita[qBound(0, i, 2)]; });
        connect(chkConfermaLettura[s], &QCheckBox::clicked, this, [this, s](bool on) { m_conferma[s] = on; });
        // The settings windows of the mail sender belong to the mailer; without it the button stays off.
        connect(cmdConfiguraEmailSender[s], &QPushButton::clicked, this, [this, s] {
            // The window is looked up by name at the moment of the click. A null result, or a
            // widget that is not a dialog, shows nothing, and the delete below covers both cases.
            QWidget* w = FormRegistry::Create(QLatin1String(kFinestreParametri[s]));
            if (auto* d = qobject_cast<QDialog*>(w)) {
                // setParent with one argument would reset the window flags and embed the dialog in
                // this one as a plain child; passing the flags with Qt::Dialog keeps it a separate
                // window.
                d->setParent(this, d->windowFlags() | Qt::Dialog);
                d->exec();
            }
            delete w;
        });
        // Comes last because it reads the mail sender's list and switches the button, the priority
        // and the receipt box, which must all exist by now.
        abilitaScheda(s);
    }
    v->addWidget(tabParametriEmail);
    lblFattoreScala = new QLabel(QStringLiteral("(fattore di scala richiesto al driver 100%)"), this);
    lblFattoreScala->setObjectName(QStringLiteral("lblFattoreScala"));
    v->addWidget(lblFattoreScala);

    connect(chkEmailDiretto, &QCheckBox::clicked, this, [this](bool on) { m_emailDiretto = on; });
    connect(chkComprimi, &QCheckBox::clicked, this, [this](bool on) { m_comprimi = on; });
    connect(chkApriDocumento, &QCheckBox::clicked, this, [this](bool on) { m_apriDocumento = on; });
    // The scroll bar writes only the text. m_copies follows when prendiCopie reads that text, on
    // leaving a field or on closing.
    connect(vscCopie, &QScrollBar::valueChanged, this, [this](int n) {
        if (n > 0)
            txtCopie->setText(QString::number(n));
    });

    acbControlli->attach(static_cast<QWidget*>(this));
    modRavoClient::ImpostaScorciatoieTastiera(acbControlli);
    // The set-up tools take no focus: their letters are the user's only key to them.
    modRavoClient::ImpostaTastoProprio(acbControlli, QStringLiteral("mnuStampante"), QStringLiteral("Imposta &stampante"),
                                       {QKeySequence(QStringLiteral("Alt+S"))});
    modRavoClient::ImpostaTastoProprio(acbControlli, QStringLiteral("mnuPagina"), QStringLiteral("Imposta &pagina"),
                                       {QKeySequence(QStringLiteral("Alt+P"))});

    FormEvents* fe = FormEvents::install(this);
    fe->onKeyPress(txtCopie, [this](int& k) { mfc::KeyPressSoloCifre(txtCopie, k); });
    fe->onGotFocus(txtCopie, [this] { modRavoClient::EvidenziaCampo(txtCopie); });
    fe->onLostFocus(txtCopie, [this] { modRavoClient::RipristinaCampo(txtCopie); });
    // The bool is ignored: a bad number does not hold the focus, and prendiCopie turns one out of
    // range into 0.
    fe->onValidate(txtCopie, [this](bool&) { prendiCopie(); });
    // Moving the bar changes the text without txtCopie being validated, so the number is read
    // again when the bar loses the focus.
    fe->onLostFocus(vscCopie, [this] { prendiCopie(); });
    for (int i = 0; i < 8; ++i)
        fe->onClick(imgOutput[i], [this, i] {
            // A picture acts as its button would: it does nothing for an option switched off.
            // Since setChecked raises no clicked signal, the option's effects are applied by hand.
            if (!optTipoStampa[i]->isEnabled())
                return;
            optTipoStampa[i]->setChecked(true);
            clicOpzione(i);
        });
    fe->onFormKeyPress([this](int& k) { mfc::KeyPressFormOk(this, k); });
    connect(acbControlli, &ActiveBar::ToolClick, this, [this, fe](ActiveBarTool* t) {
        const QString& n = t->Name();
        if (n == QLatin1String("mnuAnnulla")) {
            // Cancelling comes before the validation, so a field with a wrong value cannot keep
            // the user in the dialog.
            chiudiCon(0);
            return;
        }
        if (!fe->ValidateActiveControl())
            return;
        if (n == QLatin1String("mnuOk"))
            Ok();
        else if (n == QLatin1String("mnuStampante"))
            chiudiCon(-1);
        else if (n == QLatin1String("mnuPagina"))
            chiudiCon(-2);
    });

    // The starting state is the printer with the copies enabled. The second call is needed because
    // checking the button from code does not run its handler.
    optTipoStampa[0]->setChecked(true);
    clicOpzione(0);
}

void frmKelmoDestinazioneStampa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    mfc::CentraForm(this);
}

// ---- Members shown in the controls ----

void frmKelmoDestinazioneStampa::setCurrentPrinter(const QString& v)
{
    // Kept besides the label because Ok asks about this very printer before accepting the printer
    // option.
    m_currentPrinter = v;
    lblStampante->setText(QStringLiteral("Stampante: ") + v);
}

void frmKelmoDestinazioneStampa::setPort(const QString& v)
{
    m_port = v;
    lblPercorso->setText(QStringLiteral("Percorso: ") + v);
}

void frmKelmoDestinazioneStampa::setReport(const QString& v)
{
    // The name also decides something: Ok compares it with "(stampa interna)" to choose the type
    // of the preview file.
    m_report = v;
    lblReport->setText(QStringLiteral("Report: ") + v);
}

void frmKelmoDestinazioneStampa::setEMAIL(const QString& v)
{
    m_email = v;
    lblEmail->setText(v);
}

void frmKelmoDestinazioneStampa::setCopies(qint32 v)
{
    // The text is what counts in the end, because done reads it again. After setCopies(3),
    // choosing "HTML" sets the text to "1", and closing leaves m_copies at 1.
    m_copies = v;
    txtCopie->setText(QString::number(v));
}

void frmKelmoDestinazioneStampa::setEmailDiretto(bool v)
{
    // Both the member and the box are set, since the box updates the member on a user's click and
    // not on setChecked. The setters that follow work the same way.
    m_emailDiretto = v;
    chkEmailDiretto->setChecked(v);
}

void frmKelmoDestinazioneStampa::setComprimi(bool v)
{
    m_comprimi = v;
    chkComprimi->setChecked(v);
}

void frmKelmoDestinazioneStampa::setApriDocumento(bool v)
{
    m_apriDocumento = v;
    chkApriDocumento->setChecked(v);
}

void frmKelmoDestinazioneStampa::impostaClient(int s, qint16 v)
{
    // A value outside the list keeps the list where it was.
    if (v >= 0 && v <= 2)
        cmbClientPosta[s]->setCurrentIndex(v);
    // Read back from the list rather than taken from v, so the member and the list agree even for
    // a refused value: with position 0 showing, a v of 7 stores 0.
    m_client[s] = qint16(cmbClientPosta[s]->currentIndex());
    abilitaScheda(s);
}

void frmKelmoDestinazioneStampa::impostaPriorita(int s, qint32 v)
{
    // The reverse of kPriorita: 1 selects "Alta", 5 selects "Bassa" and anything else "Normale".
    // The member is then taken from the table, so a v of 4 is stored as 3.
    cmbPriorita[s]->setCurrentIndex(v == 1 ? 1 : v == 5 ? 2 : 0);
    m_priorita[s] = kPriorita[cmbPriorita[s]->currentIndex()];
}

void frmKelmoDestinazioneStampa::impostaConferma(int s, bool v)
{
    m_conferma[s] = v;
    chkConfermaLettura[s]->setChecked(v);
}

void frmKelmoDestinazioneStampa::MostraInvioPEC()
{
    lblEmailLabel->setText(QStringLiteral("PEC:"));
    // Page 1 is the PEC one, by the order in which the constructor adds the pages.
    tabParametriEmail->setCurrentIndex(1);
}

// The mail client decides which of its tab's controls apply.
void frmKelmoDestinazioneStampa::abilitaScheda(int s)
{
    // With the first sender nothing on the page applies; with the second only the read receipt
    // does; with the internal one everything does. Its settings button also needs the window for
    // this page to be registered, since a click would otherwise open nothing.
    const int client = cmbClientPosta[s]->currentIndex();
    auto stato = [](QWidget* w, bool on) {
        if (on)
            mfc::AbilitaControllo(w);
        else
            mfc::DisabilitaControllo(w);
    };
    stato(cmdConfiguraEmailSender[s], client == 2 && FormRegistry::Exists(QLatin1String(kFinestreParametri[s])));
    stato(lblPriorita[s], client == 2);
    stato(cmbPriorita[s], client == 2);
    stato(chkConfermaLettura[s], client >= 1);
}

void frmKelmoDestinazioneStampa::DisabledPeripheral(qint32 NumberPeripheral)
{
    // The number is an option index from 0 to 7, not a destination code; others are ignored.
    if (NumberPeripheral < 0 || NumberPeripheral > 7)
        return;
    optTipoStampa[NumberPeripheral]->setEnabled(false);
    imgOutput[NumberPeripheral]->setEnabled(false);
    // An option switched off is not left chosen: the first one still offered takes its place.
    if (!optTipoStampa[NumberPeripheral]->isChecked())
        return;
    // The search goes by index, not by place on screen. Switching off 0 in a new dialog selects 1,
    // "Anteprima", and clicOpzione then disables the copies. The buttons share one parent, so
    // checking the new one unchecks the old.
    for (int i = 0; i < 8; ++i)
        if (optTipoStampa[i]->isEnabled()) {
            optTipoStampa[i]->setChecked(true);
            clicOpzione(i);
            return;
        }
}

// ---- Options and copies ----

void frmKelmoDestinazioneStampa::clicOpzione(int indice)
{
    // Copies belong to the printer alone. Other options put the text back to "1", so a number
    // typed earlier is lost and does not return when the printer is chosen again.
    if (indice == 0) {
        txtCopie->setEnabled(true);
        mfc::ImpostaBackColor(txtCopie, mfc::ColoreEditabile);
        vscCopie->setEnabled(true);
    } else {
        txtCopie->setEnabled(false);
        mfc::ImpostaBackColor(txtCopie, mfc::ColoreSolaLettura);
        txtCopie->setText(QStringLiteral("1"));
        vscCopie->setEnabled(false);
    }
    // Only the box's availability changes. Its tick and m_apriDocumento stay as they are, so the
    // wish survives a passage through an option that cannot use it.
    chkApriDocumento->setEnabled(kOpzioni[indice].apri);
}

void frmKelmoDestinazioneStampa::prendiCopie()
{
    const double n = mcr::ConvertiInCurrency(Variant(txtCopie->text())).toDouble();
    // The range is tested before the conversion, as a double too large for qint32 has no defined
    // result there. A text of "12" gives 12; a negative number or one above 1000 gives 0.
    m_copies = (n >= 0 && n <= 1000) ? qint32(n) : 0;
}

void frmKelmoDestinazioneStampa::done(int r)
{
    // Accepting, rejecting and closing the window all pass through done in QDialog, so the copies
    // are read here once for every way out, even if the focus never left the field.
    prendiCopie();
    QDialog::done(r);
}

void frmKelmoDestinazioneStampa::chiudiCon(qint32 destinazione)
{
    // Stored before done, which ends the modal loop and returns control to the caller. Positive
    // codes are real destinations and give Accepted; 0 and the negative ones give Rejected.
    m_destinazione = destinazione;
    done(destinazione > 0 ? QDialog::Accepted : QDialog::Rejected);
}

// ---- Ok and the file prompts ----

QString frmKelmoDestinazioneStampa::NomeFilePDFAutomatico()
{
    // Makes a full path without asking. Ok takes the whole of it for "Email PDF" and just its file
    // name as the proposal in the "PDF " prompt.
    return clsKelmo::CartellaCreata(QStringLiteral("Documenti PDF")) + QLatin1Char('/') + mcr::GeneraNomeFileUnivoco(QStringLiteral("DOC_"), QStringLiteral(".PDF"));
}

QString frmKelmoDestinazioneStampa::chiediFile(const QString& sottocartella, const QStringList& filtri,
                                               const QString& proposto)
{
    // The folder name is turned into a path before the prompt opens.
    return sceltaFile() ? sceltaFile()(this, clsKelmo::CartellaCreata(sottocartella), filtri, proposto) : QString();
}

void frmKelmoDestinazioneStampa::Ok()
{
    // Reads the choice from the buttons, which are the only record of it; no member follows the
    // selected option.
    int scelta = -1;
    for (int i = 0; i < 8 && scelta < 0; ++i)
        if (optTipoStampa[i]->isChecked())
            scelta = i;
    if (scelta < 0) {
        chiudiCon(0);
        return;
    }
    const QString stampe = QStringLiteral("Stampe");
    QString nome;
    switch (scelta) {
    case 0:
        // Without a printer the print would go nowhere, silently: say so, keep the choice open.
        if (!clsKelmo::StampanteDisponibile(m_currentPrinter)) {
            ravo::Beep();
            ravo::MsgBox(QStringLiteral("Nessuna stampante configurata."), vbExclamation, windowTitle());
            return;
        }
        chiudiCon(kOpzioni[scelta].codice);
        return;
    case 1:
        chiudiCon(kOpzioni[scelta].codice);
        return;
    case 2:
        // The internal print has its own preview format, so the type offered is "*.ant" for it and
        // "*.xml" for other reports. Spaces around the report's name do not matter.
        nome = m_report.trimmed() == kInterna
            ? chiediFile(stampe, {kTutti, QStringLiteral("File anteprima (*.ant)")})
            : chiediFile(stampe, {kTutti, QStringLiteral("File anteprima (*.xml)")});
        break;
    case 3: {
        const QString proposto = NomeFilePDFAutomatico();
        // Only the file name is proposed, since the folder is passed separately and opens as the
        // prompt's starting point.
        nome = chiediFile(QStringLiteral("Documenti PDF"), {kTutti, QStringLiteral("File PDF (*.pdf)")},
                          mcr::NomeFile(Variant(proposto)));
        break;
    }
    case 4:
        // No prompt here: the document is generated to be mailed. The path contains at least the
        // "/", so the empty test below does not stop it.
        nome = NomeFilePDFAutomatico();
        break;
    case 5:
        nome = chiediFile(stampe, {kTutti, QStringLiteral("File HTML (*.HTML)")});
        break;
    case 6:
        nome = chiediFile(stampe, {kTutti, QStringLiteral("File RTF (*.RTF)")});
        break;
    // Stands for index 7, "Excel", the one value left after the cases above.
    default:
        nome = chiediFile(stampe, {kTutti, QStringLiteral("File EXCEL (*.xlsx)")});
        break;
    }
    if (nome.isEmpty())
        return;   // prompt cancelled: the dialog stays as it was
    // PDF paths have a member of their own: indexes 3 and 4 fill m_fileNamePDF and leave
    // m_fileName as it was, and the other file options do the opposite.
    if (scelta == 3 || scelta == 4)
        m_fileNamePDF = nome;
    else
        m_fileName = nome;
    // The index becomes the code only here: "PDF " is index 3 and closes with 4, "Excel" is index
    // 7 and closes with 8.
    chiudiCon(kOpzioni[scelta].codice);
}

} // namespace ravo::client
