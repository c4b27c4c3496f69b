// The web-page button: the script language over an in-memory page, the object
// list, the addresses it opens, the script editor and the script store on both
// database kinds. The browser window and the desktop's handler are recorders.
#include "DbTest.h"
#include "PaginaMemoria.h"
#include "common/modComuniRavo.h"
#include "controls/ActiveBar.h"
#include "core/clsRiferimentiStandard.h"
#include "inputs/CommandBrowse.h"
#include "inputs/frmScriptWeb.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::client::test;
namespace mcr = ravo::client::modComuniRavo;

namespace {

const QString kUtente = QStringLiteral("mario.rossi");
const QString kPassword = QStringLiteral("S3gr3t0'\"x");
const QString kPin = QStringLiteral("98765");

// A log-in page: user and password fields, two submit buttons, a plain button, a
// field with only an id, a hidden field named like the user field, a frame of
// the same site with a field and a frame of another site.
std::shared_ptr<DocumentoMemoria> paginaAccesso(QStringList* log) {
    auto d = std::make_shared<DocumentoMemoria>(log);
    d->aggiungi(QStringLiteral("Nome_Utente"), QStringLiteral("text"));
    d->aggiungi(QStringLiteral("nome_utente"), QStringLiteral("hidden"), QStringLiteral("h"));
    d->aggiungi(QStringLiteral("passw"), QStringLiteral("password"));
    d->aggiungi(QString(), QStringLiteral("text")); // id only
    d->aggiungi(QStringLiteral("show"), QStringLiteral("submit"));
    d->aggiungi(QStringLiteral("altro"), QStringLiteral("SUBMIT"));
    d->aggiungi(QStringLiteral("annulla"), QStringLiteral("button"));
    d->aggiungi(QStringLiteral("mappa"), QStringLiteral("image"));
    d->aggiungi(QStringLiteral("div"), QString());
    d->aggiungiFrame().aggiungi(QStringLiteral("codice"), QStringLiteral("text"));
    d->aggiungiFrameAltroSito();
    return d;
}

struct Esito {
    QStringList log;
    QStringList attese;
    long errore = 0;
    std::optional<QString> istruzione;
};

// Puts the button's wait back when a test ends.
struct AttesaProvvisoria {
    explicit AttesaProvvisoria(std::function<void(int)> f) : prima(CommandBrowse::Attendi) {
        CommandBrowse::Attendi = std::move(f);
    }
    ~AttesaProvvisoria() { CommandBrowse::Attendi = prima; }
    std::function<void(int)> prima;
};

Esito esegui(const QString& script, const ValoriSegnaposto& valori) {
    Esito e;
    BrowserMemoria b;
    b.documento = paginaAccesso(&e.log);
    AttesaProvvisoria attesa([&](int ms) { e.attese << QString::number(ms); });
    try {
        CommandBrowse::EseguiIstruzioni(b, *b.documento, script, valori, e.istruzione);
    } catch (const RuntimeError& r) {
        e.errore = r.Number();
    }
    return e;
}

TEST(ScriptWeb, LinesToActions) {
    const ValoriSegnaposto valori{kUtente, kPassword, std::nullopt};
    struct Caso {
        const char* script;
        QStringList log;
        long errore;
        QStringList attese;
    };
    const Caso casi[] = {
        {"nome_utente.value=<User>", {"Nome_Utente=mario.rossi"}, 0, {}},
        {"NOME_UTENTE.VALUE=<USER>", {"Nome_Utente=mario.rossi"}, 0, {}},
        {"passw.value=<password>", {"passw=" + kPassword}, 0, {}},
        // a literal value ends at its first "." (or "=", "|")
        {"nome_utente.value=www.example.it", {"Nome_Utente=www"}, 0, {}},
        {"nome_utente.value=a|b", {"Nome_Utente=a"}, 0, {}},
        {"nome_utente.value=O'Brien \"x\"", {"Nome_Utente=O'Brien \"x\""}, 0, {}},
        // blanks around separators: verb not recognised, nothing done
        {"nome_utente . value = x", {}, 0, {}},
        {"nome_utente.value =x", {}, 0, {}},
        {"Submit", {"click show", "click altro"}, 0, {}},
        {"show.click", {"click show"}, 0, {}},
        {"Annulla.Click", {"click annulla"}, 0, {}},
        {"mappa.click", {"click mappa"}, 0, {}},
        {"passw.click", {}, 0, {}},
        {"codice.value=42", {"codice=42"}, 0, {}},
        {"div.value=1", {}, 0, {}},
        {"nome_utente.foo=1", {}, 0, {}},
        {"Sleep\r\nsleep", {}, 0, {"1000", "1000"}},
        {"\r\n   \r\n", {}, 0, {}},
        // one token after a blank; a verb without its value; an unbound placeholder
        {" Sleep", {}, 9, {}},
        {"nome_utente.value", {}, 9, {}},
        {"passw.value=<PIN>", {}, 91, {}},
        {"nome_utente.value=<User>\r\nshow.click\r\n Sleep\r\npassw.value=<Password>",
         {"Nome_Utente=mario.rossi", "click show"}, 9, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.script);
        const Esito e = esegui(QString::fromUtf8(c.script), valori);
        EXPECT_EQ(e.log, c.log);
        EXPECT_EQ(e.errore, c.errore);
        EXPECT_EQ(e.attese, c.attese);
    }
    // The run stops at the line with the error, which it reports as written.
    const Esito e = esegui(QStringLiteral("show.click\r\n Sleep\r\nSubmit"), valori);
    ASSERT_TRUE(e.istruzione.has_value());
    EXPECT_EQ(*e.istruzione, QStringLiteral(" Sleep"));
    EXPECT_EQ(e.log, QStringList{QStringLiteral("click show")});
}

TEST(ScriptWeb, LaterPageIsNotFilled) {
    QStringList log;
    BrowserMemoria b;
    b.documento = paginaAccesso(&log);
    auto seconda = std::make_shared<DocumentoMemoria>(&log);
    seconda->aggiungi(QStringLiteral("passw"), QStringLiteral("password"));
    // The click loads the second page in the window; the run keeps the first.
    auto prima = b.documento;
    for (auto& o : prima->oggetti)
        if (o->nome == QStringLiteral("show")) o->alClick = [&] {
                b.documento = seconda;
                b.occupato = 3;
            };
    AttesaProvvisoria attesa([](int) {});
    std::optional<QString> istruzione;
    CommandBrowse::EseguiIstruzioni(b, *prima,
                                    QStringLiteral("nome_utente.value=<User>\r\nshow.click\r\npassw.value=<Password>"),
                                    ValoriSegnaposto{kUtente, kPassword, {}}, istruzione);
    EXPECT_TRUE(seconda->oggetti[0]->valore.isEmpty());
    EXPECT_EQ(b.occupato, 0); // the run waited for the page
}

TEST(ScriptWeb, PlaceholdersAndLegend) {
    QLineEdit u, p, pin;
    u.setText(kUtente);
    p.setText(kPassword);
    CommandBrowse b;
    EXPECT_EQ(b.tmrLanciaScript->interval(), 2000);
    EXPECT_EQ(b.tmrLanciaMappa->interval(), 2000);
    EXPECT_FALSE(b.tmrLanciaScript->isActive() || b.tmrLanciaMappa->isActive());
    EXPECT_EQ(b.ElencoVariabili(), QString());
    EXPECT_EQ(b.ValoreVariabile(QStringLiteral("letterale")), QStringLiteral("letterale"));
    EXPECT_THROW(b.ValoreVariabile(QStringLiteral("<user>")), RuntimeError);
    b.setTextboxUser(&u);
    b.setTextboxPassword(&p);
    EXPECT_EQ(b.ValoreVariabile(QStringLiteral("<USER>")), kUtente);
    EXPECT_EQ(b.ValoreVariabile(QStringLiteral("<Password>")), kPassword);
    EXPECT_EQ(b.ElencoVariabili(), QStringLiteral("<User> = Valore indicato nel campo nome utente\r\n"
                                                  "<Password> = Valore indicato nel campo password\r\n"));
    b.setTextboxPIN(&pin);
    EXPECT_TRUE(b.ElencoVariabili().endsWith(QStringLiteral("<pin> = Valore indicato nel campo pin\r\n")));
}

TEST(ScriptWeb, ObjectMap) {
    QStringList log;
    auto d = paginaAccesso(&log);
    d->oggetti[0]->valore = QStringLiteral("mario");
    d->oggetti[2]->valore = kPassword;
    d->aggiungi(QStringLiteral("rotto"), QStringLiteral("text")).illeggibile = true;
    d->aggiungi(QStringLiteral("copia"), QStringLiteral("text"), kPin); // a PIN typed in a text field
    d->frame[0]->aggiungiFrame().aggiungi(QStringLiteral("interno"), QStringLiteral("checkbox"), QStringLiteral("on"));
    QString testo;
    QTextStream s(&testo);
    EXPECT_TRUE(CommandBrowse::GeneraMappaDocumento(s, 0, *d, {kPassword, kPin}));
    s.flush();
    EXPECT_EQ(testo, QStringLiteral("Object -> Name:Nome_Utente, Value: mario, Type: text\n"
                                    "Object -> Name:nome_utente, Value: h, Type: hidden\n"
                                    "Object -> Name:passw, Value: , Type: password\n"
                                    "Object -> Name:, Value: , Type: text\n"
                                    "Object -> Name:show, Value: , Type: submit\n"
                                    "Object -> Name:altro, Value: , Type: SUBMIT\n"
                                    "Object -> Name:annulla, Value: , Type: button\n"
                                    "Object -> Name:mappa, Value: , Type: image\n"
                                    "Object -> Name:copia, Value: , Type: text\n"
                                    " Object -> Name:codice, Value: , Type: text\n"
                                    "  Object -> Name:interno, Value: on, Type: checkbox\n"));
    DocumentoMemoria vuoto(&log);
    vuoto.aggiungi(QStringLiteral("div"), QString());
    vuoto.aggiungiFrameAltroSito();
    EXPECT_FALSE(CommandBrowse::GeneraMappaDocumento(s, 0, vuoto));
}

TEST(ScriptWeb, WebAddresses) {
    struct Caso {
        const char* testo;
        const char* atteso; // "" refused
    };
    const Caso casi[] = {
        {" www.example.com ", "http://www.example.com"},
        {"https://banca.example.it/login?a=1&b=2", "https://banca.example.it/login?a=1&b=2"},
        {"HTTP://Example.com/x", "http://example.com/x"},
        {"localhost:8080/accesso", "http://localhost:8080/accesso"},
        {"127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"file:///etc/passwd", ""},
        {"/etc/passwd", ""},
        {"C:\\Windows\\notepad.exe", ""},
        {"javascript:alert(1)", ""},
        {"mailto:a@example.it", ""},
        {"ftp://example.com", ""},
        {"data:text/html,<b>x</b>", ""},
        {"", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        const QUrl u = CommandBrowse::IndirizzoWeb(QString::fromUtf8(c.testo));
        EXPECT_EQ(u.isValid() ? u.toString() : QString(), QString::fromUtf8(c.atteso));
    }
}

// ---- The button on a host window, with the settings store of a company ----

class Browse : public ravo::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(home.isValid());
        qputenv("RAVO_HOME", home.path().toUtf8());
        mcr::RegistraApriUrl([this](const QString& u) {
            aperti << u;
            return true;
        });
        CommandBrowse::ApriBrowser = [this](const QUrl& u, QWidget*) {
            auto b = std::make_shared<BrowserMemoria>();
            b->indirizzo = u.toString();
            b->documento = paginaAccesso(&log);
            b->occupato = occupato;
            browser.push_back(b);
            return b;
        };
        attesa = std::make_unique<AttesaProvvisoria>([this](int ms) { attese << ms; });
        rif.cn = cn;
        indirizzo.setText(QStringLiteral("www.example.com/accesso"));
        codice.setText(QStringLiteral("000123"));
        utente.setText(kUtente);
        password.setText(kPassword);
        pulsante = std::make_unique<CommandBrowse>(&finestra);
        pulsante->setTextboxIndirizzo(&indirizzo);
        pulsante->setTextboxChiave1(&codice);
        pulsante->setNomeScript(QStringLiteral("Script Autosubmit C/"));
        pulsante->setTextboxUser(&utente);
        pulsante->setTextboxPassword(&password);
        pulsante->setobjRiferimentiStandard(&rif);
        pulsante->setIntervalloLancio(0);
    }
    void TearDown() override {
        pulsante.reset();
        attesa.reset();
        CommandBrowse::ApriBrowser = nullptr;
        mcr::RegistraApriUrl(nullptr);
        qunsetenv("RAVO_HOME");
        DbTest::TearDown();
    }
    void salvaScript(const QString& s) {
        ASSERT_TRUE(rif.SetRiferimentoStandardMemo(Variant(QStringLiteral("Script Autosubmit C/000123")), Variant(s)));
    }
    // Runs the timers until every queued run has ended.
    void attendiLanci() {
        QTRY_VERIFY_WITH_TIMEOUT(!pulsante->tmrLanciaScript->isActive() && !pulsante->tmrLanciaMappa->isActive(), 5000);
        QApplication::processEvents();
    }
    // Every text the user could read: messages and the files written.
    QString tuttoIlVisibile() const {
        QString t;
        for (const auto& m : ui.messages) t += m.prompt + m.title;
        QFile f(CommandBrowse::FileElencoOggetti());
        if (f.open(QIODevice::ReadOnly)) t += QString::fromUtf8(f.readAll());
        return t;
    }

    QTemporaryDir home;
    ScriptedUserInterface ui;
    clsRiferimentiStandard rif;
    QWidget finestra;
    QLineEdit indirizzo{&finestra}, codice{&finestra}, utente{&finestra}, password{&finestra};
    std::unique_ptr<CommandBrowse> pulsante;
    std::unique_ptr<AttesaProvvisoria> attesa;
    QStringList aperti, log;
    std::vector<std::shared_ptr<BrowserMemoria>> browser;
    QList<int> attese;
    int occupato = 0;
};

TEST_P(Browse, RunFillsAndSubmitsTheCommandsOwnPage) {
    salvaScript(QStringLiteral("nome_utente.value=<User>\r\npassw.value=<Password>\r\nSubmit"));
    occupato = 2;
    pulsante->mnuBrowse->trigger();
    // A second command before the first run: its own page and its own run.
    pulsante->mnuBrowse->trigger();
    ASSERT_EQ(browser.size(), 2u);
    EXPECT_TRUE(pulsante->tmrLanciaScript->isActive());
    EXPECT_TRUE(log.isEmpty());
    attendiLanci();
    EXPECT_EQ(browser[0]->indirizzo, QStringLiteral("http://www.example.com/accesso"));
    const QStringList una{"Nome_Utente=" + kUtente, "passw=" + kPassword, "click show", "click altro"};
    EXPECT_EQ(log, una + una);
    EXPECT_TRUE(aperti.isEmpty());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(Browse, AddressChecksAndEmptyScript) {
    // No stored script: the desktop's browser, no run.
    pulsante->mnuBrowse->trigger();
    attendiLanci();
    EXPECT_EQ(aperti, QStringList{QStringLiteral("http://www.example.com/accesso")});
    EXPECT_TRUE(browser.empty());

    salvaScript(QStringLiteral("passw.value=<Password>"));
    aperti.clear();
    struct Caso {
        const char* indirizzo;
        const char* messaggio;
    };
    const Caso casi[] = {
        {"", "Indicare l'indirizzo Web."},
        {"   ", "Indicare l'indirizzo Web."},
        {"file:///etc/passwd", "Indirizzo Web non valido: sono ammessi solo indirizzi http e https."},
        {"/home/utente/documento.pdf", "Indirizzo Web non valido: sono ammessi solo indirizzi http e https."},
        {"javascript:alert(document.cookie)", "Indirizzo Web non valido: sono ammessi solo indirizzi http e https."},
    };
    for (QAction* comando : {pulsante->mnuBrowse, pulsante->mnuElencoOggetti}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.indirizzo);
            ui.messages.clear();
            indirizzo.setText(QString::fromUtf8(c.indirizzo));
            comando->trigger();
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].prompt, QString::fromUtf8(c.messaggio));
            EXPECT_EQ(ui.messages[0].title, comando == pulsante->mnuBrowse ? QStringLiteral("Metodo mnuBrowse")
                                                                           : QStringLiteral("Metodo mnuElencoOggetti"));
        }
    }
    attendiLanci();
    EXPECT_TRUE(aperti.isEmpty());
    EXPECT_TRUE(browser.empty());
    EXPECT_TRUE(log.isEmpty());
}

TEST_P(Browse, SecretsStayOutOfMessagesAndList) {
    QLineEdit pin(&finestra);
    pin.setText(kPin);
    pulsante->setTextboxPIN(&pin);
    salvaScript(QStringLiteral("passw.value=<Password>\r\ncodice.value=<pin>\r\nnome_utente.value=<User>\r\n Sleep"));
    pulsante->mnuBrowse->trigger();
    attendiLanci();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Metodo EseguiScript"));
    EXPECT_EQ(ui.messages[0].prompt,
              QStringLiteral("Istruzione elaborata:  Sleep\r\nErrore non gestito. Codice Errore: 9\r\n"
                             "Indice non compreso nell'intervallo.\r\n\r\nVerificare il testo dello script: '"
                             "passw.value=<Password>\r\ncodice.value=<pin>\r\nnome_utente.value=<User>\r\n Sleep'"));
    EXPECT_EQ(log, (QStringList{"passw=" + kPassword, "codice=" + kPin, "Nome_Utente=" + kUtente}));

    // The object list of a page whose fields hold the secrets.
    CommandBrowse::ApriBrowser = [this](const QUrl& u, QWidget*) {
        auto b = std::make_shared<BrowserMemoria>();
        b->indirizzo = u.toString();
        b->documento = paginaAccesso(&log);
        b->documento->oggetti[0]->valore = kPassword;
        b->documento->oggetti[2]->valore = kPassword;
        b->documento->frame[0]->oggetti[0]->valore = kPin;
        browser.push_back(b);
        return b;
    };
    indirizzo.setText(QStringLiteral("https://utente:%1@example.com/x").arg(kPin));
    pulsante->mnuElencoOggetti->trigger();
    attendiLanci();
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_TRUE(aperti[0].startsWith(QStringLiteral("file://")));
    EXPECT_TRUE(aperti[0].endsWith(QStringLiteral("/Temp/ElencoOggettiPaginaWeb.txt")));
    QFile f(CommandBrowse::FileElencoOggetti());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList righe = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    ASSERT_GE(righe.size(), 4);
    EXPECT_EQ(righe[0], QStringLiteral("Oggetti rilevati su pagina: https://utente@example.com/x"));
    EXPECT_EQ(righe[1], QString(82, QLatin1Char('-')));
    EXPECT_EQ(righe[2], QStringLiteral("Object -> Name:Nome_Utente, Value: , Type: text"));

    const QString visibile = tuttoIlVisibile();
    EXPECT_FALSE(visibile.contains(kPassword));
    EXPECT_FALSE(visibile.contains(kPin));
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_P(Browse, BusyPageAndPageErrors) {
    salvaScript(QStringLiteral("passw.value=<Password>"));
    occupato = -1;
    pulsante->mnuBrowse->trigger();
    attendiLanci();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Errore non gestito. Codice Errore: ")));
    EXPECT_TRUE(ui.messages[0].prompt.contains(QStringLiteral("entro 30 secondi")));
    int totale = 0;
    for (int a : attese) totale += a;
    EXPECT_EQ(totale, 30000);
    EXPECT_TRUE(log.isEmpty());

    // A page that is no HTML document: nothing, silently.
    occupato = 0;
    ui.messages.clear();
    CommandBrowse::ApriBrowser = [this](const QUrl&, QWidget*) {
        auto b = std::make_shared<BrowserMemoria>();
        browser.push_back(b);
        return b;
    };
    pulsante->mnuBrowse->trigger();
    attendiLanci();
    EXPECT_TRUE(ui.messages.empty());

    // No browser window in the program: reported, nothing opened.
    CommandBrowse::ApriBrowser = nullptr;
    pulsante->mnuBrowse->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Metodo mnuBrowse"));
    EXPECT_TRUE(aperti.isEmpty());
}

// Acts on the script editor when it opens: `azione` gets the window.
void quandoSiApreEditor(std::function<void(frmScriptWeb*)> azione) {
    auto* timer = new QTimer;
    auto tentativi = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* f = qobject_cast<frmScriptWeb*>(QApplication::activeModalWidget());
        if (!f && ++*tentativi < 500) return;
        timer->stop();
        timer->deleteLater();
        if (f) azione(f);
        else if (QWidget* w = QApplication::activeModalWidget()) w->close(); // never hang
    });
    timer->start();
}

void clicca(frmScriptWeb* f, const QString& tool) {
    f->acbControlli->Tool(QStringLiteral("tlbStandard"), tool)->action()->trigger();
}

TEST_P(Browse, EditorStoresTheScript) {
    salvaScript(QStringLiteral("vecchio.click"));
    QString legenda, caricato, comandi, titolo;
    quandoSiApreEditor([&](frmScriptWeb* f) {
        titolo = f->windowTitle();
        legenda = f->txtVariabili->toPlainText();
        caricato = f->txtScript->toPlainText();
        comandi = f->txtComandi->toPlainText();
        f->txtScript->setPlainText(QStringLiteral("nome_utente.value=<User>\npassw.value=<Password>"));
        clicca(f, QStringLiteral("mnuSalva"));
    });
    pulsante->mnuScript->trigger();
    EXPECT_EQ(titolo, QStringLiteral("Script per compilazione automatica della pagina Web"));
    EXPECT_EQ(caricato, QStringLiteral("vecchio.click"));
    EXPECT_EQ(legenda, QStringLiteral("<User> = Valore indicato nel campo nome utente\n"
                                      "<Password> = Valore indicato nel campo password\n"));
    EXPECT_EQ(comandi, QStringLiteral("NomeOggetto.value=valore\nNomeOggetto.click\n"
                                      "Submit (click sull'oggetto submit)\nSleep (attende un secondo)\n"));
    EXPECT_EQ(vb::AsText(rif.GetRiferimentoStandardMemo(Variant(QStringLiteral("Script Autosubmit C/000123")))),
              QStringLiteral("nome_utente.value=<User>\r\npassw.value=<Password>"));

    // Esci stores nothing.
    quandoSiApreEditor([&](frmScriptWeb* f) {
        f->txtScript->setPlainText(QStringLiteral("altro.click"));
        clicca(f, QStringLiteral("mnuEsci"));
    });
    pulsante->mnuScript->trigger();
    EXPECT_EQ(vb::AsText(rif.GetRiferimentoStandardMemo(Variant(QStringLiteral("Script Autosubmit C/000123")))),
              QStringLiteral("nome_utente.value=<User>\r\npassw.value=<Password>"));

    // An empty script saved: the address opens with no run.
    quandoSiApreEditor([&](frmScriptWeb* f) {
        f->txtScript->clear();
        clicca(f, QStringLiteral("mnuSalva"));
    });
    pulsante->mnuScript->trigger();
    reopen();
    rif.cn = cn;
    EXPECT_EQ(vb::AsText(rif.GetRiferimentoStandardMemo(Variant(QStringLiteral("Script Autosubmit C/000123")),
                                                        Variant(QStringLiteral("assente")))),
              QString());
    pulsante->mnuBrowse->trigger();
    attendiLanci();
    EXPECT_TRUE(browser.empty());
    EXPECT_EQ(aperti, QStringList{QStringLiteral("http://www.example.com/accesso")});

    // Another record's key: the code box ends it; no code box, the name alone.
    codice.setText(QStringLiteral("000124"));
    EXPECT_EQ(pulsante->ChiaveScript(), QStringLiteral("Script Autosubmit C/000124"));
    pulsante->setTextboxChiave1(nullptr);
    EXPECT_EQ(pulsante->ChiaveScript(), QStringLiteral("Script Autosubmit C/"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST(ScriptWeb, ExampleScriptFile) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("RAVO_HOME", home.path().toUtf8());
    QStringList aperti;
    mcr::RegistraApriUrl([&](const QString& u) {
        aperti << u;
        return true;
    });
    {
        frmScriptWeb f;
        clicca(&f, QStringLiteral("mnuEsempio"));
        EXPECT_FALSE(f.premutoOk);
    }
    mcr::RegistraApriUrl(nullptr);
    qunsetenv("RAVO_HOME");
    QFile file(home.filePath(QStringLiteral("Temp/esempio di script compilazione automatica.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("nome_utente.value=<User>\r\npassw.value=<Password>\r\nshow.click\r\n"));
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_EQ(QUrl(aperti[0]).toLocalFile(), file.fileName());
}

RAVO_BOTH_KINDS(Browse);

} // namespace
