/*
 * Opens a web page in a window of the program and offers it to callers as a tree of documents,
 * elements and frames. Documento() runs a script that keeps the live elements in the page under a
 * random id and returns their data as JSON, from which the tree is built. Setting a value or
 * clicking sends that id and the element's index back to a second script, which acts only if both
 * still match. Every script passes through Chiama, which waits in a nested event loop and raises
 * when no usable answer comes. The window deletes itself on close, so the tree refers to it
 * through QPointer.
 */
#include "frmBrowser.h"
#include "inputs/CommandBrowse.h"
#include "runtime/RuntimeError.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <optional>

namespace ravo::client {

namespace {

// The language's first error number left to programs (vbObjectError + 1).
constexpr long kErrorePagina = -2147221503;

// The snapshot: the elements that have a type, with name, type and value (a
// password's value never leaves the page), of the document and of each frame
// of the same site; another site's frame is null. The elements themselves stay
// in the program's script world of this document, so a later document (after
// a click loads another page) has none of them.
const char* const kFotografia = R"JS(function (a) {
  var els = [];
  function elenco(doc) {
    var out = {o: [], f: []};
    var all = doc.getElementsByTagName('*');
    for (var i = 0; i < all.length; i++) {
      var e = all[i];
      try {
        var t = typeof e.type === 'string' ? e.type : '';
        if (!t) continue;
        var v = '';
        if (t.toLowerCase() !== 'password')
          v = typeof e.value === 'string' ? e.value : (e.getAttribute('value') || '');
        els.push(e);
        out.o.push({k: els.length - 1, n: e.getAttribute('name'), t: t, v: v});
      } catch (x) {}
    }
    var w = doc.defaultView, n = w ? w.frames.length : 0;
    for (var j = 0; j < n; j++) {
      var d = null;
      try { d = w.frames[j].document; if (!d || !d.documentElement) d = null; } catch (x) { d = null; }
      out.f.push(d ? elenco(d) : null);
    }
    return out;
  }
  var ct = document.contentType;
  if (ct !== 'text/html' && ct !== 'application/xhtml+xml') return null;
  var id = String(Math.random()).slice(2) + '-' + String(Date.now());
  var doc = elenco(document);
  window.__ravoPagina = {id: id, els: els};
  return {id: id, doc: doc};
})JS";

// A value or a click on one element of a snapshot; "assente" when that document
// or element is no longer shown.
const char* const kAzione = R"JS(function (a) {
  var s = window.__ravoPagina;
  if (!s || s.id !== a.id) return 'assente';
  var e = s.els[a.k];
  if (!e || !e.isConnected) return 'assente';
  if (a.op === 'value') {
    e.value = a.v;
    e.dispatchEvent(new Event('input', {bubbles: true}));
    e.dispatchEvent(new Event('change', {bubbles: true}));
  } else {
    e.click();
  }
  return 'ok';
})JS";

// Pages of the program's windows: no cookies or cache on disk, only web
// addresses in the window itself, new windows in the same one.
class PaginaRavo : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    // The main frame takes http and https alone, while an inner frame may also use about, data and
    // blob. So about:blank is refused in the window itself but loads in an iframe, and a file
    // address is refused in both.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        const QString s = url.scheme().toLower();
        if (s == QLatin1String("http") || s == QLatin1String("https")) return true;
        return !isMainFrame && (s == QLatin1String("about") || s == QLatin1String("data") || s == QLatin1String("blob"));
    }
    QWebEnginePage* createWindow(WebWindowType) override { return this; }
};

// One profile serves all these windows, so cookies set in one are seen by the next while the
// program runs. The application owns it; the QPointer turns null if it is destroyed, and a new one
// would then be made.
QWebEngineProfile* profilo() {
    static QPointer<QWebEngineProfile> p;
    if (!p) p = new QWebEngineProfile(QCoreApplication::instance()); // off the record
    return p;
}

// A window already closed gives Undefined, which callers read as no document or a failed action. A
// window that closes during the wait raises from Chiama instead.
QJsonValue chiama(const QPointer<frmBrowser>& w, const char* funzione, const QJsonValue& argomento) {
    if (!w) return QJsonValue::Undefined;
    return w->Chiama(QString::fromUtf8(funzione), argomento);
}

class DocumentoWeb;

// Shared by all the elements of one snapshot, those in frames included. The id must equal the one
// held by the page, or the action is refused.
struct Istantanea {
    QPointer<frmBrowser> finestra;
    QString id;
};

// Name, type and value are copies taken at the snapshot. If the page changes a field by itself,
// only a new Documento() shows it.
class OggettoWeb : public OggettoPagina {
public:
    OggettoWeb(std::shared_ptr<Istantanea> i, const QJsonObject& o)
        : m_i(std::move(i)), m_k(o.value(QLatin1String("k")).toInt()), m_tipo(o.value(QLatin1String("t")).toString()),
          m_valore(o.value(QLatin1String("v")).toString()) {
        // A missing name attribute arrives as null and stays nullopt, distinct from a name that is
        // present but empty.
        const QJsonValue n = o.value(QLatin1String("n"));
        if (n.isString()) m_nome = n.toString();
    }
    std::optional<QString> Nome() const override { return m_nome; }
    QString Tipo() const override { return m_tipo; }
    QString Valore() const override { return m_valore; }
    void ImpostaValore(const QString& valore) override {
        // The copy follows only when the page answered ok, so an element that is gone keeps its
        // old value here.
        if (azione(QStringLiteral("value"), valore)) m_valore = valore;
    }
    void Click() override { azione(QStringLiteral("click"), QString()); }

private:
    // True only for "ok". An element of a replaced document gives "assente" and a closed window
    // Undefined, both false; a page that does not answer raises from Chiama.
    bool azione(const QString& op, const QString& valore) {
        QJsonObject a{{QStringLiteral("id"), m_i->id}, {QStringLiteral("k"), m_k}, {QStringLiteral("op"), op}};
        if (op == QLatin1String("value")) a.insert(QStringLiteral("v"), valore);
        return chiama(m_i->finestra, kAzione, a).toString() == QLatin1String("ok");
    }
    std::shared_ptr<Istantanea> m_i;
    int m_k;
    std::optional<QString> m_nome;
    QString m_tipo, m_valore;
};

class DocumentoWeb : public DocumentoPagina {
public:
    DocumentoWeb(const std::shared_ptr<Istantanea>& i, const QJsonObject& d) {
        for (const QJsonValue o : d.value(QLatin1String("o")).toArray())
            m_oggetti.push_back(std::make_unique<OggettoWeb>(i, o.toObject()));
        // A frame of another site stays in the list as a null pointer, so positions match those in
        // the page: with one readable frame followed by a foreign one, NumeroFrame() is 2 and
        // Frame(1) is null.
        for (const QJsonValue f : d.value(QLatin1String("f")).toArray())
            m_frame.push_back(f.isObject() ? std::make_unique<DocumentoWeb>(i, f.toObject()) : nullptr);
    }
    int NumeroOggetti() const override { return int(m_oggetti.size()); }
    // The document keeps ownership, so the pointer lives only as long as the document. An index
    // out of range throws std::out_of_range.
    OggettoPagina* Oggetto(int i) override { return m_oggetti.at(size_t(i)).get(); }
    int NumeroFrame() const override { return int(m_frame.size()); }
    DocumentoPagina* Frame(int i) override { return m_frame.at(size_t(i)).get(); }

private:
    std::vector<std::unique_ptr<OggettoWeb>> m_oggetti;
    std::vector<std::unique_ptr<DocumentoWeb>> m_frame;
};

class FinestraBrowserWeb : public FinestraBrowser {
public:
    explicit FinestraBrowserWeb(frmBrowser* f) : m_f(f) {}
    // A closed window counts as not busy, so a caller polling this does not wait forever.
    bool Occupato() const override { return m_f && m_f->Occupato(); }
    // Null when the window is closed or the page is not HTML. Each snapshot replaces the element
    // list kept in the page, so elements of an earlier one stop responding: work on the latest
    // document.
    std::shared_ptr<DocumentoPagina> Documento() override {
        const QJsonValue r = chiama(m_f, kFotografia, QJsonValue::Null);
        if (!r.isObject()) return nullptr;
        auto i = std::make_shared<Istantanea>(Istantanea{m_f, r.toObject().value(QLatin1String("id")).toString()});
        return std::make_shared<DocumentoWeb>(i, r.toObject().value(QLatin1String("doc")).toObject());
    }
    QString IndirizzoCorrente() const override { return m_f ? m_f->view()->url().toString() : QString(); }

private:
    QPointer<frmBrowser> m_f;
};

} // namespace

frmBrowser::frmBrowser(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmBrowser"));
    // Closing frees the window, which is why whoever holds on to it uses a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    txtIndirizzo = new QLineEdit(this);
    txtIndirizzo->setObjectName(QStringLiteral("txtIndirizzo"));
    txtIndirizzo->setReadOnly(true);
    m_view = new QWebEngineView(this);
    // The view owns the page and the application owns the profile, because Qt requires a profile
    // to outlive its pages.
    m_view->setPage(new PaginaRavo(profilo(), m_view));
    v->addWidget(txtIndirizzo);
    v->addWidget(m_view, 1);
    connect(m_view, &QWebEngineView::loadStarted, this, [this] { m_occupato = true; });
    // loadFinished also comes after a failed load, so the busy state ends then too.
    connect(m_view, &QWebEngineView::loadFinished, this, [this] { m_occupato = false; });
    connect(m_view, &QWebEngineView::urlChanged, this,
            [this](const QUrl& u) { txtIndirizzo->setText(u.toString(QUrl::RemovePassword)); });
    connect(m_view, &QWebEngineView::titleChanged, this, [this](const QString& t) { setWindowTitle(t); });
    resize(1000, 750);
}

void frmBrowser::Apri(const QUrl& indirizzo) {
    // Set here because loadStarted may come later; a caller polling at once would otherwise find
    // the window idle before the page has begun.
    m_occupato = true;
    m_view->load(indirizzo);
}

// For a null argument the script is the function applied to ({"a":null}).a, with its result
// wrapped as {r: ...} and returned as text. The wrapper tells a function that returned null from a
// script that failed.
QJsonValue frmBrowser::Chiama(const QString& funzione, const QJsonValue& argomento, int timeoutMs) {
    // The argument travels as JSON text: a literal of the script, never code.
    QString dati = QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("a"), argomento}}).toJson(QJsonDocument::Compact));
    // JSON allows these two separators raw inside strings, but older JavaScript treats them as
    // line ends; the escapes stand for the same characters.
    dati.replace(QChar(0x2028), QStringLiteral("\\u2028")).replace(QChar(0x2029), QStringLiteral("\\u2029"));
    const QString script = QStringLiteral("JSON.stringify({r: (") + funzione + QStringLiteral(")((") + dati +
                           QStringLiteral(").a)})");
    // The callback may run after the timeout, when this call has returned, so the result lives on
    // the heap and the loop is reached through a QPointer. An empty optional means no answer at
    // all.
    auto esito = std::make_shared<std::optional<QVariant>>();
    QEventLoop attesa;
    QPointer<QEventLoop> fine(&attesa);
    QPointer<frmBrowser> io(this);
    m_view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [esito, fine](const QVariant& r) {
        *esito = r;
        if (fine) fine->quit();
    });
    QTimer::singleShot(timeoutMs, &attesa, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &attesa, &QEventLoop::quit);
    // User input is held back, so clicks and keys cannot start another command during the wait;
    // page, timer and network events still run.
    attesa.exec(QEventLoop::ExcludeUserInputEvents);
    // Tested before any member is touched, since the object may have been destroyed inside the
    // loop.
    if (!io) throw RuntimeError(kErrorePagina, QStringLiteral("La finestra del browser è stata chiusa."));
    if (!esito->has_value())
        throw RuntimeError(kErrorePagina, QStringLiteral("La pagina non ha risposto entro %1 secondi.").arg(timeoutMs / 1000));
    // A script that threw yields an invalid QVariant, whose text is empty and does not parse as an
    // object.
    const QJsonDocument d = QJsonDocument::fromJson((*esito)->toString().toUtf8());
    if (!d.isObject()) throw RuntimeError(kErrorePagina, QStringLiteral("La pagina non ha eseguito il comando."));
    return d.object().value(QLatin1String("r"));
}

// The returned model does not own the window: releasing it leaves the page open, and the window
// goes with its owner or when closed.
std::shared_ptr<FinestraBrowser> ApriBrowserWeb(const QUrl& indirizzo, QWidget* owner) {
    auto* f = new frmBrowser(owner ? owner->window() : nullptr);
    f->Apri(indirizzo);
    f->show();
    return std::make_shared<FinestraBrowserWeb>(f);
}

void InstallaBrowserWeb() { CommandBrowse::ApriBrowser = ApriBrowserWeb; }

} // namespace ravo::client
