/*
 * Fills the host's e-invoicing boxes from fixed codes or from the answer of an external query
 * tool. The query runs in a fixed order: check the boxes, find the tool, read the authorisation
 * id, create an answer file, run the tool, decode the file, parse it as JSON and let compila
 * spread it over the boxes. Every write to a box goes through scrivi, so the host sees it as an
 * edit. The id that mnuInserisciAuthID_Click stores is the one the query reads back, through the
 * settings store the host supplies.
 */
#include "CommandWSFE.h"
#include "ComandoPulsante.h"
#include "IconaPulsante.h"
#include "common/JSON.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "common/modShellSync.h"
#include "core/SegretiAzienda.h"
#include "core/clsRiferimentiStandard.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "ui/UiDefaults.h"
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QToolButton>
#include <QUrl>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

// These texts are the keys of stored settings: changing one orphans the values already saved under
// it. kAuthID is also passed to SegretiAzienda both on saving and on reading, so the two sides
// must keep using the same text.
const QString CommandWSFE::kComandoVexorin = QStringLiteral("Comando Vexorin SDI");
const QString CommandWSFE::kAuthID = QStringLiteral("AUTH_ID WSFE");
const QString CommandWSFE::kIndirizzoPagina = QStringLiteral("Indirizzo Web Service PA");
const QString CommandWSFE::kComandoPredefinito = QStringLiteral("C:\\Dalvo\\Vexorin.exe");
// In seconds; mnuWizard_Click multiplies it by 1000, so 60 gives 60000 ms. The product is an int,
// which limits the setting to 2147483.
int CommandWSFE::TimeoutSecondi = 60;

std::function<std::optional<QString>(QWidget*, const QString&, const QString&)> CommandWSFE::ChiediAuthID =
    [](QWidget* owner, const QString& prompt, const QString& titolo) -> std::optional<QString> {
    CheckQuestion(prompt); // a prompt of the program's own, under the rule of its boxes
    bool ok = false;
    const QString t = QInputDialog::getText(owner, titolo, prompt, QLineEdit::Password, QString(), &ok);
    // getText returns an empty string both for Cancel and for an empty answer; only ok tells them
    // apart, and mnuInserisciAuthID_Click treats them differently.
    if (!ok) return std::nullopt;
    return t;
};

namespace {

const QString kTitoloWizard = QStringLiteral("Metodo mnuWizard_Click");
const QString kNonTrovati = QStringLiteral("Dati anagrafici non trovati");

void avviso(const QString& messaggio, const QString& titolo) {
    Beep();
    MsgBox(messaggio, vbExclamation + vbOKOnly, titolo);
}

// A page with a folded corner and a blue arrow: data coming in from the service.
QIcon iconaWSFE() {
    return IconaPulsante([](QPainter& g) {
        g.setBrush(QColor(0x70, 0x70, 0x70));
        g.drawPolygon(QPolygonF({QPointF(2, 1), QPointF(10, 1), QPointF(14, 5), QPointF(14, 15), QPointF(2, 15)}));
        // The white page lies one unit or less inside the grey one, which leaves a thin grey edge
        // as its outline.
        g.setBrush(Qt::white);
        g.drawPolygon(QPolygonF({QPointF(3, 2), QPointF(9.5, 2), QPointF(13, 5.5), QPointF(13, 14), QPointF(3, 14)}));
        g.setBrush(QColor(0x2E, 0x6E, 0xB5));
        g.drawRect(QRectF(7, 5, 2, 4));
        g.drawPolygon(QPolygonF({QPointF(4.5, 8.5), QPointF(11.5, 8.5), QPointF(8, 12.5)}));
    });
}

// A command's write into a host box counts as an edit of the record (the host's
// dirty flag follows textEdited, which a plain setText does not send).
void scrivi(QLineEdit* box, const QString& testo) {
    // A box that was never bound, or has been destroyed since, is skipped, so a host may bind only
    // some of them.
    if (!box) return;
    box->setText(testo);
    // Sends the box's own text rather than testo, because setText cuts the text to the box's
    // maximum length.
    Q_EMIT box->textEdited(box->text());
}

// Brings a member of the answer to the form of the boxes: upper case without outer blanks, so "
// Roma " becomes "ROMA". The e-mail address goes through here too.
QString campo(const JSON::Valore& v) { return vb::Trim(Variant(v.Testo().toUpper())); }

} // namespace

// An accented letter in Windows-1252 is a single byte, for example E0 before a closing quote,
// which is no valid UTF-8. One such error drops the whole first attempt, and the bytes are read
// again one character each, so the two encodings are never mixed in a result.
QString DecodificaRispostaWSFE(const QByteArray& byte) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString testo = utf8.decode(byte);
    if (!utf8.hasError()) return testo;
    testo.clear();
    testo.reserve(byte.size());
    // char may be signed: without the cast the byte E0 would reach Chr as -32 instead of 224.
    for (const char c : byte) testo += vb::Chr(static_cast<unsigned char>(c));
    return testo;
}

CommandWSFE::CommandWSFE(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cwsFE"));
    cmdWSFE = new QToolButton(this);
    cmdWSFE->setObjectName(QStringLiteral("cmdWSFE"));
    cmdWSFE->setIcon(iconaWSFE());
    cmdWSFE->setAutoRaise(false);
    // A click gives the button the focus, so the host binds its boxes before the menu runs.
    cmdWSFE->setFocusPolicy(Qt::StrongFocus);
    // Focus the host gives to this widget lands on the button inside it.
    setFocusProxy(cmdWSFE);
    mnuPopup = new QMenu(QStringLiteral("Popup"), this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    auto voce = [this](const char* nome, const QString& caption) {
        QAction* a = mnuPopup->addAction(caption);
        a->setObjectName(QLatin1String(nome));
        return a;
    };
    auto separatore = [this](const char* nome) {
        QAction* a = mnuPopup->addSeparator();
        a->setObjectName(QLatin1String(nome));
        return a;
    };
    mnuSette0 = voce("mnuSette0", QStringLiteral("Cod. 0000000 (soggetto che non ha comunicato i dati)"));
    mnuSetteX = voce("mnuSetteX", QStringLiteral("Cod. XXXXXXX (soggetto estero)"));
    mnuSanMarino = voce("mnuSanMarino", QStringLiteral("Cod. 2R4GTO8 (soggetto Rep. San Marino)"));
    mnuSep2 = separatore("mnuSep2");
    mnuWizard = voce("mnuWizard", QStringLiteral("Compila dati soggetto da Web Service"));
    mnuSep1 = separatore("mnuSep1");
    mnuRichiediAuthID = voce("mnuRichiediAuthID", QStringLiteral("Richiedi Auth_ID per l'uso dei Web Service PA"));
    mnuInserisciAuthID = voce("mnuInserisciAuthID", QStringLiteral("Inserisci Auth_ID"));

    connect(cmdWSFE, &QToolButton::clicked, this, &CommandWSFE::cmdWSFE_Click);
    connect(mnuSette0, &QAction::triggered, this, &CommandWSFE::mnuSette0_Click);
    connect(mnuSetteX, &QAction::triggered, this, &CommandWSFE::mnuSetteX_Click);
    connect(mnuSanMarino, &QAction::triggered, this, &CommandWSFE::mnuSanMarino_Click);
    // The wizard and the two Auth_ID entries run through EseguiComandoPulsante, each with its own
    // title, while the fixed codes are connected directly. The wrapping is done here and not in
    // the methods, so code that calls mnuWizard_Click itself must be ready for the RuntimeError it
    // can throw.
    connect(mnuWizard, &QAction::triggered, this, [this] {
        EseguiComandoPulsante(kTitoloWizard, [this] { mnuWizard_Click(); });
    });
    connect(mnuRichiediAuthID, &QAction::triggered, this, [this] {
        EseguiComandoPulsante(QStringLiteral("Metodo mnuRichiediAuthID_Click"), [this] { mnuRichiediAuthID_Click(); });
    });
    connect(mnuInserisciAuthID, &QAction::triggered, this, [this] {
        EseguiComandoPulsante(QStringLiteral("Metodo mnuInserisciAuthID_Click"),
                              [this] { mnuInserisciAuthID_Click(); });
    });
    resize(24, 22);
}

void CommandWSFE::SetEnabled(bool v) {
    setEnabled(v);
    cmdWSFE->setEnabled(v);
}

QString CommandWSFE::Tag() const { return cmdWSFE->property("Tag").toString(); }
void CommandWSFE::SetTag(const QString& v) { cmdWSFE->setProperty("Tag", v); }

void CommandWSFE::cmdWSFE_Click() { mnuPopup->popup(cmdWSFE->mapToGlobal(QPoint(0, cmdWSFE->height()))); }

void CommandWSFE::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    cmdWSFE->setGeometry(0, 0, width(), height());
}

// ---- The three conventional codes ----

void CommandWSFE::codiceFisso(const QString& codice) { scrivi(m_idUnivoco, codice); }
// The three codes replace whatever the box holds, with no question asked.
void CommandWSFE::mnuSette0_Click() { codiceFisso(QStringLiteral("0000000")); }
void CommandWSFE::mnuSetteX_Click() { codiceFisso(QStringLiteral("XXXXXXX")); }
void CommandWSFE::mnuSanMarino_Click() { codiceFisso(QStringLiteral("2R4GTO8")); }

// ---- The index query ----

void CommandWSFE::mnuWizard_Click() {
    if (!m_tipoSoggetto || !m_idUnivoco || !objRiferimentiStandard) return;   // not bound yet
    // Compares the text shown in the list, case included: the entry must read exactly "Ente
    // Pubblico" for the query to run.
    if (m_tipoSoggetto->currentText() != QLatin1String("Ente Pubblico")) {
        avviso(QStringLiteral("La lettura dei dati dal Web Service può essere effettuata solo per gli Enti Pubblici"),
               kTitoloWizard);
        return;
    }
    // Blanks count as a code: the service answers for it.
    const QString codice = m_idUnivoco->text();
    if (codice.isEmpty()) {
        avviso(QStringLiteral("Specificare il codice univoco dell'Ente Pubblico"), kTitoloWizard);
        m_idUnivoco->setFocus();
        return;
    }
    // The folder must exist before the answer file is opened below, since QTemporaryFile creates
    // no folders.
    QString temp = mrc::PathApplicazione() + QStringLiteral("/Temp");
    mcr::CreaCartella(temp);

    QString programma = vb::AsText(objRiferimentiStandard->GetRiferimentoStandard(kComandoVexorin, QString()));
    // A setting stored as an empty text counts as none.
    if (programma.isEmpty()) programma = kComandoPredefinito;
    const QFileInfo strumento(programma);
    // Checked before the launch so that the message can name the path; a folder of that name fails
    // isFile.
    if (!strumento.isFile() || !strumento.isExecutable()) {
        avviso(QStringLiteral("File '") + programma +
                   QStringLiteral("' non trovato, assicurarsi di aver installato correttamente il software di "
                                  "comunicazione con il Sistema di Interscambio denominato 'Dalvo'"),
               kTitoloWizard);
        return;
    }

    // The id is a company secret: read with the company key, handed over on the
    // tool's standard input. None stored: the query runs with an empty id.
    QString authId;
    // An id that cannot be read may show as a state or as a RuntimeError, and both end in the same
    // message. The query must stop here: going on with an empty id would look the same as having
    // none stored.
    bool leggibile = true;
    try {
        const SegretiAzienda::Lettura l = SegretiAzienda::Leggi(
            objRiferimentiStandard->GetRiferimentoStandard(kAuthID, QString()), kAuthID);
        if (l.stato == SegretiAzienda::Stato::NonDisponibile) leggibile = false;
        authId = l.testo;
    } catch (const RuntimeError&) {
        leggibile = false;
    }
    if (!leggibile) {
        avviso(QStringLiteral("L'Auth_ID memorizzato non è leggibile su questa postazione: la chiave dell'azienda "
                              "manca o non è quella con cui è stato memorizzato."),
               kTitoloWizard);
        return;
    }

    // A name of its own, so two windows or workstations never read each other's answer.
    QTemporaryFile risposta(temp + QStringLiteral("/ResultQueryWsPA-XXXXXX.txt"));
    // open() replaces XXXXXX with a unique part and creates the file empty. The object must live
    // until the answer has been read, because its destructor deletes the file, on the early
    // returns and on thrown errors too.
    if (!risposta.open())
        throw RuntimeError(err::PathFileAccessError, QStringLiteral("Impossibile creare il file %1: %2")
                                   .arg(risposta.fileTemplate(), risposta.errorString()));
    risposta.close();
    const QString percorsoRisposta = risposta.fileName();

    ui().SetHourglass(true);
    try {
        // The tool takes its arguments by position: the file to write, the query's name, the code.
        // The id follows on standard input as one UTF-8 line, so with no id stored the input is
        // just a line break.
        modShellSync::ShellSync(strumento.absoluteFilePath(), {percorsoRisposta, QStringLiteral("WS06"), codice},
                                TimeoutSecondi * 1000, authId.toUtf8() + '\n');
    } catch (const RuntimeError& e) {
        // The hourglass goes off before the message, which waits for the user.
        ui().SetHourglass(false);
        avviso(e.Description(), kTitoloWizard);
        return;
    }
    ui().SetHourglass(false);

    QString testo;
    QFile f(percorsoRisposta);
    // A file that cannot be opened leaves testo empty and so ends as "not found", like a tool that
    // wrote nothing.
    if (f.open(QIODevice::ReadOnly)) testo = DecodificaRispostaWSFE(f.readAll());
    f.close();
    // An answer of a lone line break holds no data either.
    if (testo.isEmpty() || testo == QLatin1String("\r\n")) {
        avviso(kNonTrovati, kTitoloWizard);
        return;
    }
    const JSON::Valore dati = JSON::LeggiJSON(testo);
    // compila looks members up by name, so a list or a plain value is refused before any box is
    // touched.
    if (!dati.IsOggetto()) {
        avviso(kNonTrovati, kTitoloWizard);
        return;
    }
    compila(dati);
    avviso(QStringLiteral("Dati anagrafici caricati/aggiornati correttamente dal Web Service, si consiglia di "
                          "verificarli."),
           kTitoloWizard);
}

void CommandWSFE::compila(const JSON::Valore& r) {
    // Pairs each member with the address of the QPointer, not its value. A new box needs only a
    // new pair here, unless its text is built from several members, as the contact's is.
    const std::pair<const char*, QPointer<QLineEdit>*> campi[] = {
        {"des_ou", &m_ragioneSociale}, {"provincia", &m_provincia}, {"comune", &m_localita},
        {"cap", &m_cap},               {"indirizzo", &m_indirizzo}, {"tel", &m_telefono},
        {"fax", &m_fax},               {"mail1", &m_email},
    };
    for (const auto& [membro, box] : campi) scrivi(*box, campo(r[QLatin1String(membro)]));
    // First name, blank, surname. Trimming after the join removes the blank left over when one of
    // them is empty: "" and "Bianchi" give "BIANCHI".
    const QString contatto =
        r[QStringLiteral("nome_resp")].Testo() + QLatin1Char(' ') + r[QStringLiteral("cogn_resp")].Testo();
    scrivi(m_contatto, vb::Trim(Variant(contatto.toUpper())));
    scrivi(m_cf, campo(r[QStringLiteral("cf")]));
}

// ---- The authorisation id ----

QUrl CommandWSFE::IndirizzoRichiesta() const {
    if (!objRiferimentiStandard) return {};
    const QString valore =
        vb::AsText(objRiferimentiStandard->GetRiferimentoStandard(kIndirizzoPagina, QString())).trimmed();
    if (valore.isEmpty()) return {};
    // Only the host of what is stored is used; the page is always asked over https.
    const QUrl letto(valore.contains(QLatin1String("://")) ? valore : QStringLiteral("https://") + valore,
                     QUrl::StrictMode);
    // A text such as "/pagina" becomes an https address with no host, and is refused here.
    if (!letto.isValid() || letto.host().isEmpty()) return {};
    // Built from nothing, so the stored scheme, path and query drop out: "indice:8443/vecchia"
    // keeps only the host "indice" and the port 8443.
    QUrl u;
    u.setScheme(QStringLiteral("https"));
    u.setHost(letto.host());
    // port() is -1 when the stored text names none; the https default then applies.
    if (letto.port() > 0) u.setPort(letto.port());
    u.setPath(QStringLiteral("/documentale/n-webservices.php"));
    return u;
}

void CommandWSFE::mnuRichiediAuthID_Click() {
    const QUrl u = IndirizzoRichiesta();
    // Covers a missing settings store, an empty setting and an unusable one alike.
    if (!u.isValid()) {
        avviso(QStringLiteral("Indirizzo della pagina dei Web Service non impostato."),
               QStringLiteral("Metodo mnuRichiediAuthID_Click"));
        return;
    }
    mcr::ApriIndirizzo(window(), u);
}

void CommandWSFE::mnuInserisciAuthID_Click() {
    if (!objRiferimentiStandard) return;
    // Asked first, so that nobody types an id that could not then be stored.
    if (!SegretiAzienda::ChiaveDisponibile(objRiferimentiStandard->cn)) {
        avviso(QStringLiteral("Impossibile memorizzare l'Auth_ID su questa postazione: la chiave dell'azienda non è "
                              "disponibile."),
               QStringLiteral("Metodo mnuInserisciAuthID_Click"));
        return;
    }
    std::optional<QString> id;
    // An empty answer asks again; Cancel closes the box and stores nothing.
    do {
        id = ChiediAuthID(window(), QStringLiteral("Inserire l'auth_id"),
                          QStringLiteral("ID Autorizzazione utilizzo Web Service"));
        // Must come before the loop's condition, which dereferences id.
        if (!id) return;
    } while (id->isEmpty());
    // The setting receives the result of DaSalvare, which is given the new id and the value stored
    // so far, and not the id as typed.
    const Variant memorizzato = objRiferimentiStandard->GetRiferimentoStandard(kAuthID, QString());
    objRiferimentiStandard->SetRiferimentoStandard(
        kAuthID, SegretiAzienda::DaSalvare(objRiferimentiStandard->cn, Variant(*id), memorizzato, kAuthID));
}

} // namespace ravo::client
