#include "CommandBrowse.h"
#include "ComandoPulsante.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "core/clsRiferimentiStandard.h"
#include "frmScriptWeb.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include "runtime/ScritturaFile.h"
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

namespace ravo::client {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QIcon iconaBrowse() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x2E, 0x6E, 0xB5), 1.2));
    g.setBrush(QColor(0xD8, 0xE8, 0xF8));
    g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(QRectF(5, 1.5, 6, 13));
    g.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    g.drawLine(QPointF(3, 4.5), QPointF(13, 4.5));
    g.drawLine(QPointF(3, 11.5), QPointF(13, 11.5));
    return QIcon(p);
}

void attendiConEventi(int ms) {
    QEventLoop attesa;
    QTimer::singleShot(ms, &attesa, &QEventLoop::quit);
    attesa.exec();
}

QString minuscolo(const QString& s) { return s.toLower(); }

bool tipoUguale(const OggettoPagina& o, QLatin1String parola) {
    try {
        return minuscolo(o.Tipo()) == parola;
    } catch (const RuntimeError&) {
        return false;
    }
}

bool nomeUguale(const OggettoPagina& o, const QString& nomeMinuscolo) {
    const std::optional<QString> n = o.Nome();
    return n && minuscolo(*n) == nomeMinuscolo;
}

// A frame's document; nullptr when it cannot be reached.
DocumentoPagina* frame(DocumentoPagina& documento, int i) {
    try {
        return documento.Frame(i);
    } catch (const RuntimeError&) {
        return nullptr;
    }
}

// Runs `azione` on every element of the document, then on each reachable frame.
void percorri(DocumentoPagina& documento, const std::function<void(OggettoPagina&)>& azione) {
    const int n = documento.NumeroOggetti();
    for (int i = 0; i < n; ++i)
        if (OggettoPagina* o = documento.Oggetto(i)) azione(*o);
    const int f = documento.NumeroFrame();
    for (int i = 0; i < f; ++i)
        if (DocumentoPagina* d = frame(documento, i)) percorri(*d, azione);
}

[[noreturn]] void indiceNonValido() { throw RuntimeError(9, QStringLiteral("Indice non compreso nell'intervallo.")); }

const QString& token(const QStringList& t, int i) {
    if (i >= t.size()) indiceNonValido();
    return t[i];
}

// The language's first error number left to programs (vbObjectError + 1).
constexpr long kErroreBrowser = -2147221503;

} // namespace

CommandBrowse::ApriBrowserFn CommandBrowse::ApriBrowser;
std::function<void(int)> CommandBrowse::Attendi = attendiConEventi;
int CommandBrowse::TimeoutPaginaSecondi = 30;

CommandBrowse::CommandBrowse(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("broSitoWeb"));
    cmdBrowse = new QToolButton(this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setIcon(iconaBrowse());
    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuBrowse = mnuPopup->addAction(QStringLiteral("Vai all'indirizzo"));
    mnuBrowse->setObjectName(QStringLiteral("mnuBrowse"));
    mnuSep = mnuPopup->addSeparator();
    mnuElencoOggetti = mnuPopup->addAction(QStringLiteral("Crea elenco oggetti su pagina"));
    mnuElencoOggetti->setObjectName(QStringLiteral("mnuElencoOggetti"));
    mnuScript = mnuPopup->addAction(QStringLiteral("Gestisci script compilazone automatica"));
    mnuScript->setObjectName(QStringLiteral("mnuScript"));
    tmrLanciaScript = new QTimer(this);
    tmrLanciaScript->setObjectName(QStringLiteral("tmrLanciaScript"));
    tmrLanciaMappa = new QTimer(this);
    tmrLanciaMappa->setObjectName(QStringLiteral("tmrLanciaMappa"));
    for (QTimer* t : {tmrLanciaScript, tmrLanciaMappa}) {
        t->setSingleShot(true);
        t->setInterval(m_intervallo);
    }
    connect(cmdBrowse, &QToolButton::clicked, this,
            [this] { mnuPopup->popup(cmdBrowse->mapToGlobal(QPoint(0, cmdBrowse->height()))); });
    connect(mnuBrowse, &QAction::triggered, this, &CommandBrowse::mnuBrowse_Click);
    connect(mnuElencoOggetti, &QAction::triggered, this, &CommandBrowse::mnuElencoOggetti_Click);
    connect(mnuScript, &QAction::triggered, this, &CommandBrowse::mnuScript_Click);
    connect(tmrLanciaScript, &QTimer::timeout, this,
            [this] { scaduto(m_script, tmrLanciaScript, &CommandBrowse::EseguiScript); });
    connect(tmrLanciaMappa, &QTimer::timeout, this,
            [this] { scaduto(m_elenchi, tmrLanciaMappa, &CommandBrowse::CreaElencoOggetti); });
    resize(22, 22);
}

CommandBrowse::~CommandBrowse() = default;

void CommandBrowse::SetEnabled(bool v) {
    setEnabled(v);
    cmdBrowse->setEnabled(v);
}

QString CommandBrowse::Tag() const { return cmdBrowse->property("Tag").toString(); }
void CommandBrowse::SetTag(const QString& v) { cmdBrowse->setProperty("Tag", v); }

void CommandBrowse::setIntervalloLancio(int ms) {
    m_intervallo = ms;
    tmrLanciaScript->setInterval(ms);
    tmrLanciaMappa->setInterval(ms);
}

// ---- Address, key, placeholders ----

QUrl CommandBrowse::IndirizzoWeb(const QString& testo) {
    QString s = testo.trimmed();
    if (s.isEmpty()) return {};
    // A leading "name:" that is no host and port names a scheme of its own.
    static const QRegularExpression schema(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d)"));
    if (!s.contains(QStringLiteral("://"))) {
        if (schema.match(s).hasMatch()) return {};
        s.prepend(QStringLiteral("http://"));
    }
    const QUrl u(s, QUrl::TolerantMode);
    const QString sc = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (sc != QLatin1String("http") && sc != QLatin1String("https")))
        return {};
    return u;
}

QString CommandBrowse::ChiaveScript() const { return m_nomeScript + (m_chiave1 ? m_chiave1->text() : QString()); }

ValoriSegnaposto CommandBrowse::valoriAttuali() const {
    ValoriSegnaposto v;
    if (m_user) v.user = m_user->text();
    if (m_password) v.password = m_password->text();
    if (m_pin) v.pin = m_pin->text();
    return v;
}

QString CommandBrowse::ValoreVariabile(const QString& token, const ValoriSegnaposto& valori) {
    const QString t = minuscolo(token);
    const std::optional<QString>* v = nullptr;
    if (t == QLatin1String("<user>")) v = &valori.user;
    else if (t == QLatin1String("<password>")) v = &valori.password;
    else if (t == QLatin1String("<pin>")) v = &valori.pin;
    else return token;
    if (!*v) throw RuntimeError(91, QStringLiteral("Variabile oggetto o variabile del blocco With non impostata."));
    return **v;
}

QString CommandBrowse::ValoreVariabile(const QString& token) const { return ValoreVariabile(token, valoriAttuali()); }

QString CommandBrowse::ElencoVariabili() const {
    QString r;
    if (m_user) r += QStringLiteral("<User> = Valore indicato nel campo nome utente") + kCrLf;
    if (m_password) r += QStringLiteral("<Password> = Valore indicato nel campo password") + kCrLf;
    if (m_pin) r += QStringLiteral("<pin> = Valore indicato nel campo pin") + kCrLf;
    return r;
}

// ---- Type tests and walkers ----

bool CommandBrowse::IsOggettoPassword(const OggettoPagina& o) { return tipoUguale(o, QLatin1String("password")); }
bool CommandBrowse::IsOggettoText(const OggettoPagina& o) { return tipoUguale(o, QLatin1String("text")); }
bool CommandBrowse::IsOggettoButton(const OggettoPagina& o) { return tipoUguale(o, QLatin1String("button")); }
bool CommandBrowse::IsOggettoImage(const OggettoPagina& o) { return tipoUguale(o, QLatin1String("image")); }
bool CommandBrowse::IsOggettoSubmit(const OggettoPagina& o) { return tipoUguale(o, QLatin1String("submit")); }

void CommandBrowse::ImpostaValoreOggetto(DocumentoPagina& documento, const QString& nome, const QString& valore) {
    const QString n = minuscolo(nome);
    percorri(documento, [&](OggettoPagina& o) {
        if ((IsOggettoText(o) || IsOggettoPassword(o)) && nomeUguale(o, n)) o.ImpostaValore(valore);
    });
}

void CommandBrowse::CliccaOggetto(DocumentoPagina& documento, const QString& nome) {
    const QString n = minuscolo(nome);
    percorri(documento, [&](OggettoPagina& o) {
        if ((IsOggettoButton(o) || IsOggettoImage(o) || IsOggettoSubmit(o)) && nomeUguale(o, n)) o.Click();
    });
}

void CommandBrowse::CliccaSubmit(DocumentoPagina& documento, const QString& nome) {
    const QString n = minuscolo(nome);
    percorri(documento, [&](OggettoPagina& o) {
        if (IsOggettoSubmit(o) && (n.isEmpty() || nomeUguale(o, n))) o.Click();
    });
}

bool CommandBrowse::GeneraMappaDocumento(QTextStream& out, int level, DocumentoPagina& documento,
                                         const QStringList& segreti) {
    bool scritto = false;
    const int n = documento.NumeroOggetti();
    for (int i = 0; i < n; ++i) {
        QString riga;
        try {
            OggettoPagina* o = documento.Oggetto(i);
            if (!o) continue;
            const QString tipo = o->Tipo();
            if (tipo.isEmpty()) continue;
            QString valore = o->Valore();
            if (minuscolo(tipo) == QLatin1String("password") || (!valore.isEmpty() && segreti.contains(valore)))
                valore.clear();
            riga = QString(level, QLatin1Char(' ')) + QStringLiteral("Object -> Name:") + o->Nome().value_or(QString()) +
                   QStringLiteral(", Value: ") + valore + QStringLiteral(", Type: ") + tipo;
        } catch (const RuntimeError&) {
            continue; // unreadable element: the list goes on
        }
        out << riga << '\n';
        scritto = true;
    }
    const int f = documento.NumeroFrame();
    for (int i = 0; i < f; ++i) {
        DocumentoPagina* d = frame(documento, i);
        if (d && GeneraMappaDocumento(out, level + 1, *d, segreti)) scritto = true;
    }
    return scritto;
}

// ---- The script language ----

void AttendiPagina(FinestraBrowser& browser) {
    int attesi = 0;
    const int passo = 100;
    while (browser.Occupato()) {
        if (attesi >= CommandBrowse::TimeoutPaginaSecondi * 1000)
            throw RuntimeError(
                kErroreBrowser,
                QStringLiteral("La pagina non ha terminato il caricamento entro %1 secondi.").arg(CommandBrowse::TimeoutPaginaSecondi));
        CommandBrowse::Attendi(passo);
        attesi += passo;
    }
}

void CommandBrowse::EseguiIstruzioni(FinestraBrowser& browser, DocumentoPagina& documento, const QString& script,
                                     const ValoriSegnaposto& valori, std::optional<QString>& istruzione) {
    static const QRegularExpression fineRiga(QStringLiteral("\r?\n"));
    const QStringList righe = script.split(fineRiga);
    for (const QString& riga : righe) {
        istruzione = riga;
        if (riga.trimmed().isEmpty()) continue;
        QString r = riga;
        r.replace(QLatin1Char('='), QLatin1Char('|')).replace(QLatin1Char('.'), QLatin1Char('|'));
        const QStringList t = r.split(QLatin1Char('|'));
        const QString comando = minuscolo(token(t, 0));
        if (comando == QLatin1String("sleep")) {
            Attendi(1000);
        } else if (comando == QLatin1String("submit")) {
            CliccaSubmit(documento, QString());
        } else {
            const QString verbo = minuscolo(token(t, 1));
            if (verbo == QLatin1String("value"))
                ImpostaValoreOggetto(documento, t[0], ValoreVariabile(token(t, 2), valori));
            else if (verbo == QLatin1String("click"))
                CliccaOggetto(documento, t[0]);
        }
        AttendiPagina(browser);
    }
}

// ---- Commands ----

void CommandBrowse::esegui(const QString& titolo, const std::function<void()>& comando) {
    EseguiComandoPulsante(titolo, comando);
}

QUrl CommandBrowse::indirizzoVerificato(const QString& titolo) {
    const QString testo = m_indirizzo->text();
    if (testo.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Indicare l'indirizzo Web."), vbExclamation, titolo);
        m_indirizzo->setFocus();
        return {};
    }
    const QUrl u = IndirizzoWeb(testo);
    if (!u.isValid()) {
        MsgBox(QStringLiteral("Indirizzo Web non valido: sono ammessi solo indirizzi http e https."), vbExclamation, titolo);
        m_indirizzo->setFocus();
    }
    return u;
}

QString CommandBrowse::leggiScript(const QString& chiave) {
    if (!m_riferimenti) return {};
    return vb::AsText(m_riferimenti->GetRiferimentoStandardMemo(Variant(chiave)));
}

void CommandBrowse::accoda(std::deque<Lancio>& coda, QTimer* timer, const QUrl& indirizzo, const QString& script) {
    if (!ApriBrowser) throw RuntimeError(kErroreBrowser, QStringLiteral("Finestra del browser non disponibile."));
    Lancio l{ApriBrowser(indirizzo, window()), script, valoriAttuali(), {}};
    l.avvio.start();
    coda.push_back(std::move(l));
    if (!timer->isActive()) timer->start(m_intervallo);
}

void CommandBrowse::scaduto(std::deque<Lancio>& coda, QTimer* timer, void (CommandBrowse::*esegui)(Lancio&)) {
    if (coda.empty()) return;
    Lancio l = std::move(coda.front());
    coda.pop_front();
    if (!coda.empty()) timer->start(std::max<qint64>(0, m_intervallo - coda.front().avvio.elapsed()));
    (this->*esegui)(l);
}

void CommandBrowse::mnuBrowse_Click() {
    if (!m_indirizzo) return; // never bound by its window
    esegui(QStringLiteral("Metodo mnuBrowse"), [this] {
        const QUrl u = indirizzoVerificato(QStringLiteral("Metodo mnuBrowse"));
        if (!u.isValid()) return;
        m_chiaveCorrente = ChiaveScript();
        m_scriptCorrente = leggiScript(m_chiaveCorrente);
        if (m_scriptCorrente.isEmpty()) {
            modComuniRavo::ApriIndirizzo(window(), u);
            return;
        }
        accoda(m_script, tmrLanciaScript, u, m_scriptCorrente);
    });
}

void CommandBrowse::mnuElencoOggetti_Click() {
    if (!m_indirizzo) return;
    esegui(QStringLiteral("Metodo mnuElencoOggetti"), [this] {
        const QUrl u = indirizzoVerificato(QStringLiteral("Metodo mnuElencoOggetti"));
        if (!u.isValid()) return;
        accoda(m_elenchi, tmrLanciaMappa, u, QString());
    });
}

void CommandBrowse::mnuScript_Click() {
    if (!m_riferimenti) return; // no settings store bound: nothing to edit
    esegui(QStringLiteral("Metodo mnuScript"), [this] {
        const QString chiave = ChiaveScript();
        const QString script = leggiScript(chiave);
        frmScriptWeb f(window());
        f.txtScript->setPlainText(QString(script).replace(kCrLf, QStringLiteral("\n")));
        f.txtVariabili->setPlainText(QString(ElencoVariabili()).replace(kCrLf, QStringLiteral("\n")));
        f.exec();
        if (f.premutoOk) {
            m_riferimenti->SetRiferimentoStandardMemo(Variant(chiave), Variant(f.testoScript));
            m_chiaveCorrente = chiave;
            m_scriptCorrente = f.testoScript;
        }
    });
}

void CommandBrowse::EseguiScript(Lancio& l) {
    std::optional<QString> istruzione;
    try {
        ui().SetHourglass(true);
        if (l.browser) {
            AttendiPagina(*l.browser);
            if (std::shared_ptr<DocumentoPagina> doc = l.browser->Documento()) {
                EseguiIstruzioni(*l.browser, *doc, l.script, l.valori, istruzione);
            }
        }
        ui().SetHourglass(false);
    } catch (const RuntimeError& e) {
        Beep();
        ui().SetHourglass(false);
        QString m;
        if (istruzione) m = QStringLiteral("Istruzione elaborata: ") + *istruzione + kCrLf;
        m += QStringLiteral("Errore non gestito. Codice Errore: ") + QString::number(e.Number()) + kCrLf + e.Description();
        if (!l.script.isEmpty())
            m += kCrLf + kCrLf + QStringLiteral("Verificare il testo dello script: '") + l.script + QStringLiteral("'");
        MsgBox(m, vbInformation, QStringLiteral("Metodo EseguiScript"));
    }
    l.valori = {};
}

QString CommandBrowse::FileElencoOggetti() {
    return modRavoClient::PathApplicazione() + QStringLiteral("/Temp/ElencoOggettiPaginaWeb.txt");
}

void CommandBrowse::CreaElencoOggetti(Lancio& l) {
    // The host may close while the page loads: nothing of this object is used after the waits.
    const QPointer<QWidget> owner = window();
    const QString file = FileElencoOggetti();
    try {
        QString cartella = modRavoClient::PathApplicazione() + QStringLiteral("/Temp");
        if (!QDir().mkpath(cartella))
            throw RuntimeError(76, QStringLiteral("Impossibile trovare il percorso %1").arg(cartella));
        ScritturaFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
            throw RuntimeError(err::PathFileAccessError, out.messaggio());
        ui().SetHourglass(true);
        {
            QTextStream s(&out);
            s.setEncoding(QStringConverter::Utf8);
            if (l.browser) {
                AttendiPagina(*l.browser);
                if (std::shared_ptr<DocumentoPagina> doc = l.browser->Documento()) {
                    QStringList segreti;
                    for (const auto& v : {l.valori.password, l.valori.pin})
                        if (v && !v->isEmpty()) segreti << *v;
                    const QUrl indirizzo(l.browser->IndirizzoCorrente());
                    s << QStringLiteral("Oggetti rilevati su pagina: ")
                      << indirizzo.toString(QUrl::RemovePassword) << '\n'
                      << QString(82, QLatin1Char('-')) << '\n';
                    GeneraMappaDocumento(s, 0, *doc, segreti);
                }
            }
        }
        ui().SetHourglass(false);
        l.valori = {};
        if (!out.chiudi())
            throw RuntimeError(err::PathFileAccessError, out.messaggio());
        modComuniRavo::ApriDocumento(owner, file);
    } catch (const RuntimeError& e) {
        l.valori = {};
        Beep();
        ui().SetHourglass(false);
        MsgBox(QStringLiteral("Errore non gestito, codice errore: ") + QString::number(e.Number()) + kCrLf +
                   e.Description(),
               vbInformation, QStringLiteral("Metodo CreaElencoOggetti"));
    }
}

void CommandBrowse::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    cmdBrowse->setGeometry(0, 0, width(), height());
}

} // namespace ravo::client
