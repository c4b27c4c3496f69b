// The user's path through the program, for the tests that key a window as a user
// does: the main window started as the program starts it (the company's parameter
// files in a data folder of the test, the company opened by Form_Load, the login
// answered by keys), each window opened by its menu letters, every key sent to the
// widget that holds the focus at that moment, and what was stored read back from
// the company. No control is named to the keys and no focus or text is set by code:
// a change of the focus chain that leaves a field unreachable fails here the way it
// fails the user. Every wait is bounded; a lost focus fails the case in seconds.
//
// Only the tests of the main window include it (it needs the whole program).
#pragma once
#include "DbTest.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include <QToolBar>
#include "controls/FormRegistry.h"
#include "jetmaint/clsMurvex.h"
#include "main/Application.h"
#include "main/frmAccesso.h"
#include "main/frmMain.h"
#include "main/modRavoClientAzienda.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ravo::test {

// ---- The keyboard ----

// The widget the keyboard writes to now: an open popup menu takes the keys before
// any window, as the system gives them; otherwise the focus widget, or the active
// window itself when no widget of it has the focus. Waits up to `limiteMs` for
// one; none fails the case.
inline QWidget* FuocoAttuale(int limiteMs = 3000) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (QWidget* p = QApplication::activePopupWidget()) return p;
        if (QWidget* f = QApplication::focusWidget()) return f;
        if (QWidget* a = QApplication::activeWindow()) return a;
        if (t.elapsed() > limiteMs) break;
        QTest::qWait(10);
    }
    ADD_FAILURE() << "no window is active";
    return nullptr;
}

// Where the focus is, for messages: the names from the focus widget up to its
// window ("txtData<txtDataDoc<frmPrimaNota"), unnamed widgets by their class.
inline QString NomeFuoco() {
    QWidget* f = QApplication::focusWidget();
    if (!f) return QStringLiteral("<nessuno>");
    QStringList nomi;
    for (QWidget* w = f; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QString n = w->objectName();
        if (n.startsWith(QLatin1String("qt_"))) continue;
        if (!n.isEmpty()) nomi << n;
        else if (w == f) nomi << QString::fromLatin1(w->metaObject()->className());
        if (nomi.size() == 3) break;
    }
    return nomi.join(QLatin1Char('<'));
}

// The window a key is waiting for, closed when the wait runs out: the modal window,
// or the child window that holds the focus, or the front child window of the
// active window. Its name is given back for the failure message.
inline QString ChiudiFinestraInAttesa() {
    if (QWidget* modale = QApplication::activeModalWidget()) {
        modale->close();
        return modale->objectName();
    }
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* s = qobject_cast<QMdiSubWindow*>(w)) {
            s->close();
            return s->widget() ? s->widget()->objectName() : QString();
        }
    if (QWidget* a = QApplication::activeWindow())
        if (auto* area = a->findChild<QMdiArea*>())
            if (QMdiSubWindow* s = area->subWindowList(QMdiArea::StackingOrder).value(
                    area->subWindowList().size() - 1)) {
                s->close();
                return s->widget() ? s->widget()->objectName() : QString();
            }
    return QStringLiteral("<nessuna>");
}

// One key, to whatever holds the focus. A key whose handling waits for another
// window (the journal's save waits for its due dates) returns only when that
// window is done: `mentre` is then called every 10 ms inside the wait, as the
// user acts on the window that came up, until it returns true. A key still
// being handled after `limiteMs` fails the case and closes the window it waits for.
inline void Tasto(Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier, std::function<bool()> mentre = {},
                  int limiteMs = 20000) {
    QWidget* f = FuocoAttuale();
    if (!f) return;
    QPointer<QWidget> attivaPrima = QApplication::activeWindow();
    QElapsedTimer tempo;
    tempo.start();
    bool fatto = !mentre;
    bool scaduto = false;
    bool tornato = false;
    qint64 ultimaChiusura = 0;
    QTimer guardia;
    guardia.setInterval(10);
    QObject::connect(&guardia, &QTimer::timeout, [&] {
        if (!fatto) fatto = mentre();
        const qint64 ora = tempo.elapsed();
        if (ora <= limiteMs) return;
        if (!scaduto) {
            scaduto = true;
            ultimaChiusura = ora;
            ADD_FAILURE() << "the key " << QKeySequence(int(mod) | int(k)).toString().toStdString()
                          << " was still being handled after " << limiteMs << " ms; focus " << NomeFuoco().toStdString()
                          << "; closed " << ChiudiFinestraInAttesa().toStdString();
            return;
        }
        if (tornato || ora - ultimaChiusura < 1000) return;
        // Closing the window may have raised a question of its own, or the wait may not
        // end with it (a child window the key waits for): close again, then give up on
        // the program rather than on the bound.
        ultimaChiusura = ora;
        if (ora <= limiteMs + 10000) {
            ChiudiFinestraInAttesa();
            return;
        }
        std::fprintf(stderr, "the key %s was still being handled %d s after its bound with its windows closed; focus %s\n",
                     QKeySequence(int(mod) | int(k)).toString().toUtf8().constData(), 10,
                     NomeFuoco().toUtf8().constData());
        std::fflush(stderr);
        std::_Exit(3);
    });
    guardia.start();
    QTest::keyClick(f, k, mod);
    tornato = true;
    QApplication::processEvents();
    // What the key opened without waiting for it is answered here, in the same time.
    while (!fatto && !scaduto) {
        QTest::qWait(10);
        if (tempo.elapsed() > limiteMs) {
            ADD_FAILURE() << "what the key opened was not done within " << limiteMs << " ms";
            break;
        }
    }
    // A modal window the key opened has closed: the window system gives the
    // activation back to the window beneath; the offscreen one does not. A loaded
    // machine's X server may take seconds to tell it.
    if (!QApplication::activeWindow() && attivaPrima && attivaPrima->isVisible()) {
        attivaPrima->activateWindow();
        if (!QTest::qWaitForWindowActive(attivaPrima, 10000)) ADD_FAILURE() << "the window beneath never came back";
    }
}

// For Tasto's `mentre`: once the modal window named so is up with the focus inside
// it, `azione` keys it (once).
inline std::function<bool()> NellaModale(const char* nome, std::function<void(QWidget*)> azione) {
    return [nome, azione] {
        QWidget* m = QApplication::activeModalWidget();
        QWidget* f = QApplication::focusWidget();
        if (!m || m->objectName() != QLatin1String(nome) || !f || !m->isAncestorOf(f)) return false;
        azione(m);
        return true;
    };
}

// For Tasto's `mentre`: the modal windows named so (or of that class, for a dialog
// of Qt's own as the file dialog), in their order, each keyed by its action once it
// is up with the focus inside it (once); done after the last.
// An action may key a window whose key waits for further ones (NelleModali again).
using PassoModale = std::pair<const char*, std::function<void(QWidget*)>>;
inline std::function<bool()> NelleModali(std::vector<PassoModale> passi) {
    auto prossimo = std::make_shared<size_t>(0);
    return [passi = std::move(passi), prossimo] {
        if (*prossimo >= passi.size()) return true;
        QWidget* m = QApplication::activeModalWidget();
        QWidget* f = QApplication::focusWidget();
        const PassoModale& p = passi[*prossimo];
        if (!m || !f || !m->isAncestorOf(f)) return false;
        if (m->objectName() != QLatin1String(p.first) && QLatin1String(m->metaObject()->className()) != QLatin1String(p.first))
            return false;
        ++*prossimo;
        p.second(m);
        return *prossimo >= passi.size();
    };
}

// Text typed a character at a time, each to the focus of that moment (a field that
// moves the focus on when full hands the rest to the next one, as for the user).
inline void Scrivi(const QString& testo) {
    for (QChar c : testo) {
        QWidget* f = FuocoAttuale();
        if (!f) return;
        QTest::keyClick(f, c.toLatin1());
    }
    QApplication::processEvents();
}

// Tab as the user presses it. The background of a record window ("vsSfondo", the
// scroll area under its fields) never takes the focus: a Tab that lands there is a
// Tab the user sees go nowhere.
inline void Tab(int volte = 1) {
    for (int i = 0; i < volte; ++i) {
        Tasto(Qt::Key_Tab);
        if (QWidget* f = QApplication::focusWidget(); f && f->objectName() == QLatin1String("vsSfondo"))
            ADD_FAILURE() << "Tab gave the focus to the background of " << f->window()->objectName().toStdString();
    }
}

// True when the focus is in the control named so (the control itself or a widget
// inside it), within the window `finestra`.
inline bool FuocoIn(QWidget* finestra, const char* nome) {
    QWidget* f = QApplication::focusWidget();
    if (!f || !finestra || !finestra->isAncestorOf(f)) return false;
    for (QWidget* w = f; w && w != finestra; w = w->parentWidget())
        if (w->objectName() == QLatin1String(nome)) return true;
    return false;
}

// Tab until the focus is in the control named so, at most `limite` times. The
// names passed on the way are given back (for a failure message).
inline bool TabFino(QWidget* finestra, const char* nome, int limite = 40, QStringList* visti = nullptr) {
    for (int i = 0; i <= limite; ++i) {
        if (FuocoIn(finestra, nome)) return true;
        if (visti) *visti << NomeFuoco();
        if (i < limite) Tab();
    }
    return false;
}

// The letter a caption marks with "&", lower case (none: a null character).
inline QChar LetteraDi(const QString& caption) {
    const qsizetype i = caption.indexOf(QLatin1Char('&'));
    return i >= 0 && i + 1 < caption.size() ? caption.at(i + 1).toLower() : QChar();
}

// ---- The program ----

// One step of a menu path: the band (menu) and the tool of the command.
struct VoceMenu {
    const char* banda;
    const char* voce;
};

// A company of either kind opened by the program's own start: the active company
// "TST" laid out in a data folder of the test, frmMain started with Form_Load, the
// supervisor's login answered by keys. `m` is the main window; `cn` (the test's
// connection) reads back what the program stored.
class ProgrammaAvviato : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_home.isValid());
        m_homePrima = qgetenv("RAVO_HOME");
        qputenv("RAVO_HOME", m_home.path().toUtf8());
        qputenv("RAVO_KEY_FILE", (m_home.path() + QStringLiteral("/key")).toUtf8());
        client::modRavoClient::AzzeraValoriAzienda();
        client::modRavoClient::AzzeraProgrammaTerminato();
        client::modRavoClient::setTerminaProgramma([this] { m_terminato = true; });
        // The test's desktop names no program for any file, whatever the machine's own
        // desktop has: the program shows a text in its own viewer, on every platform.
        client::modComuniRavo::RegistraGestoreDesktop([](const QString&) { return false; });
        InstallaRisorse();
        const QString archivi = m_home.path() + QStringLiteral("/ARCHIVI");
        QDir().mkpath(archivi);
        scriviAzienda(archivi);
    }

    void TearDown() override {
        if (m) {
            for (QMdiSubWindow* s : m->mdiArea()->subWindowList()) s->close();
            QApplication::processEvents();
        }
        m.reset();
        client::modRavoClient::ChiudiDatabase();
        client::modRavoClient::RilasciaOggettiGlobali();
        client::modRavoClient::setTerminaProgramma(nullptr);
        client::modComuniRavo::RegistraGestoreDesktop(nullptr);
        client::modRavoClient::AzzeraValoriAzienda();
        qputenv("RAVO_HOME", m_homePrima);
        DbTest::TearDown();
    }

    // The program started: the main window loaded, the company open, the
    // supervisor logged in by the Enter key on the login window's focus. With a
    // user, that user logs in: Shift+Tab from the password to the name, the name
    // typed over the proposed one, Tab, the password, Enter.
    void avvia(const QString& utente = {}, const QString& password = {}) {
        m = std::make_unique<frmMain>();
        m->setDurataLogo(0);
        bool loginVisto = false, nomeScritto = utente.isEmpty();
        QElapsedTimer tempo;
        tempo.start();
        QTimer pilota;
        pilota.setInterval(10);
        QObject::connect(&pilota, &QTimer::timeout, [&] {
            auto* accesso = qobject_cast<frmAccesso*>(QApplication::activeModalWidget());
            if (!accesso) {
                if (QWidget* altra = QApplication::activeModalWidget(); altra && tempo.elapsed() > 10000) {
                    ADD_FAILURE() << "a modal window instead of the login: " << altra->objectName().toStdString();
                    altra->close();
                }
                return;
            }
            QWidget* f = QApplication::focusWidget();
            if (!f || !accesso->isAncestorOf(f)) return;
            loginVisto = true;
            const auto tasto = [](Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier) {
                if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, k, mod);
            };
            const auto scrivi = [](const QString& t) {
                for (QChar c : t)
                    if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, c.toLatin1());
            };
            if (!nomeScritto) {
                nomeScritto = true;
                tasto(Qt::Key_Tab, Qt::ShiftModifier);
                tasto(Qt::Key_End);
                tasto(Qt::Key_Home, Qt::ShiftModifier);
                scrivi(utente);
                tasto(Qt::Key_Tab);
                scrivi(password);
            }
            tasto(Qt::Key_Return);
        });
        pilota.start();
        m->Form_Load();
        pilota.stop();
        ASSERT_TRUE(loginVisto) << "the login window never had the focus";
        ASSERT_FALSE(m_terminato);
        ASSERT_EQ(client::modRavoClient::UtenteCollegato, utente.isEmpty() ? QStringLiteral("Supervisore") : utente);
        // Maximized on a screen of 1366x768, the smallest the program is keyed on (the
        // offscreen screen is smaller: its toolbars would fold their tools away).
        m->showNormal();
        m->setGeometry(0, 0, 1366, 768);
        // The window system gives the activation back to the main window when the
        // login closes; the offscreen one may not.
        if (!QTest::qWaitForWindowActive(m.get(), 500)) m->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m.get()));
        QApplication::processEvents();
    }

    // The active child window of the main window (nullptr: none).
    QWidget* finestraAttiva() const {
        QMdiSubWindow* s = m->mdiArea()->activeSubWindow();
        return s ? s->widget() : nullptr;
    }

    // A command opened by its menu letters: Alt and the title's letter, then the
    // letter of each item, each key to the focus of the moment. The child window
    // that comes to the front is given back, once its focus is inside it.
    QWidget* apriDalMenu(std::initializer_list<VoceMenu> percorso) {
        ActiveBar* bar = m->acbControlli();
        bool primo = true;
        QWidget* prima = finestraAttiva();
        const qsizetype aperte = m->mdiArea()->subWindowList().size();
        for (const VoceMenu& v : percorso) {
            ActiveBarTool* t = bar->Tool(QString::fromUtf8(v.banda), QString::fromUtf8(v.voce));
            if (!t) {
                ADD_FAILURE() << "no menu item " << v.banda << " " << v.voce;
                return nullptr;
            }
            const QChar l = LetteraDi(t->Caption());
            if (l.isNull()) {
                ADD_FAILURE() << "no letter in " << t->Caption().toStdString();
                return nullptr;
            }
            if (primo) {
                Tasto(Qt::Key(QChar(l.toUpper()).unicode()), Qt::AltModifier);
                primo = false;
            } else {
                QWidget* f = FuocoAttuale();
                if (!f) return nullptr;
                QTest::keyClick(f, l.toLatin1());
                QApplication::processEvents();
            }
            if (t->Caption().isEmpty()) return nullptr;
            // A title or an item with a submenu: its menu opens.
            if (&v != percorso.end() - 1 &&
                !QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
                                 3000)) {
                ADD_FAILURE() << "no menu opened by the letter of " << t->Caption().toStdString();
                return nullptr;
            }
        }
        return finestraAperta(prima, aperte, "the menu command");
    }

    // A command that opens a modal window, by its menu letters as apriDalMenu keys
    // them: the key of the last letter waits for the window, which `azione` keys
    // once it is up with the focus inside it (NellaModale). True when it came so;
    // the main window has the keyboard back afterwards.
    bool apriModaleDalMenu(std::initializer_list<VoceMenu> percorso, const char* nome,
                           std::function<void(QWidget*)> azione, int limiteMs = 60000) {
        ActiveBar* bar = m->acbControlli();
        bool primo = true, vista = false;
        for (const VoceMenu& v : percorso) {
            ActiveBarTool* t = bar->Tool(QString::fromUtf8(v.banda), QString::fromUtf8(v.voce));
            const QChar l = t ? LetteraDi(t->Caption()) : QChar();
            if (l.isNull()) {
                ADD_FAILURE() << "no menu item with a letter " << v.banda << " " << v.voce;
                return false;
            }
            const bool ultima = &v == percorso.end() - 1;
            const Qt::Key k = Qt::Key(QChar(l.toUpper()).unicode());
            if (ultima)
                Tasto(k, primo ? Qt::AltModifier : Qt::NoModifier, NellaModale(nome, [&](QWidget* w) {
                          vista = true;
                          azione(w);
                      }),
                      limiteMs);
            else
                Tasto(k, primo ? Qt::AltModifier : Qt::NoModifier);
            primo = false;
            if (!ultima &&
                !QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
                                 3000)) {
                ADD_FAILURE() << "no menu opened by the letter of " << t->Caption().toStdString();
                return false;
            }
        }
        if (!vista) ADD_FAILURE() << "the menu opened no " << nome << " with the focus inside; focus "
                                  << NomeFuoco().toStdString();
        return vista;
    }

    // A command opened by a click on its tool in a toolbar of the main window (the
    // quick-start band, "tlbAvvioVeloce"), as a user does with the mouse.
    QWidget* apriDalloStrumento(const char* banda, const char* voce) {
        QWidget* prima = finestraAttiva();
        const qsizetype aperte = m->mdiArea()->subWindowList().size();
        ActiveBarTool* t = m->acbControlli()->Tool(QString::fromUtf8(banda), QString::fromUtf8(voce));
        QWidget* pulsante = t ? t->band()->toolBar()->widgetForAction(t->action()) : nullptr;
        if (!pulsante || !pulsante->isVisible()) {
            ADD_FAILURE() << "no tool " << banda << " " << voce << " to click";
            return nullptr;
        }
        QTest::mouseClick(pulsante, Qt::LeftButton);
        return finestraAperta(prima, aperte, "the tool");
    }

    // The child window a command opened: at the front, with the focus inside it.
    QWidget* finestraAperta(QWidget* prima, qsizetype aperte, const char* comando) {
        QWidget* nuova = nullptr;
        const bool vista = QTest::qWaitFor(
            [&] {
                if (QApplication::activePopupWidget()) return false;
                QWidget* a = finestraAttiva();
                if (!a || (a == prima && m->mdiArea()->subWindowList().size() == aperte)) return false;
                QWidget* f = QApplication::focusWidget();
                if (!f || !a->isAncestorOf(f)) return false;
                nuova = a;
                return true;
            },
            5000);
        if (!vista)
            ADD_FAILURE() << comando << " opened no window with the focus inside (focus: " << NomeFuoco().toStdString()
                          << ")";
        return nuova;
    }

    // True once `finestra` is the front child window with the focus inside it (a
    // window that waited for another one has the keyboard back).
    bool conLaTastiera(QWidget* finestra, int limiteMs = 3000) {
        const bool si = QTest::qWaitFor(
            [&] {
                QWidget* f = QApplication::focusWidget();
                return finestraAttiva() == finestra && f && finestra->isAncestorOf(f);
            },
            limiteMs);
        if (!si) ADD_FAILURE() << "the window did not get the keyboard back; focus " << NomeFuoco().toStdString();
        return si;
    }

    // Closes the active child window by its key (Ctrl+F4), as the user does; true once gone.
    bool chiudiConTasto(QWidget* finestra) {
        QPointer<QWidget> w(finestra);
        Tasto(Qt::Key_F4, Qt::ControlModifier);
        return QTest::qWaitFor([&] { return !w || !w->isVisible(); }, 3000);
    }

    // A value read back from the company.
    Variant letto(const QString& sql, const std::vector<Variant>& p = {}) { return cn->Scalar(sql, p); }
    long conta(const QString& sql, const std::vector<Variant>& p = {}) { return vb::CLng(cn->Scalar(sql, p)); }

    // The messages shown, one a line, for a failure message.
    QString messaggi() const {
        QString s;
        for (const auto& x : ui.messages) s += x.prompt + QLatin1Char('\n');
        return s;
    }

    std::unique_ptr<frmMain> m;
    ScriptedUserInterface ui;

private:
    // The active company TST of the test's database, as the company window lays it out.
    void scriviAzienda(const QString& archivi) {
        namespace mcr = client::modComuniRavo;
        if (!isPostgres()) {
            // The prototype beside the company: the archive check finds it aligned.
            QFile proto(m_home.path() + QStringLiteral("/Ravo.mdb"));
            if (!proto.exists()) {
                ASSERT_TRUE(proto.open(QIODevice::WriteOnly));
            }
            proto.close();
            const QString file = archivi + QStringLiteral("/TSTARCHI.MDB");
            cn->Close();
            ASSERT_TRUE(QFile::rename(databaseName(), file));
            cn = db::Connection::OpenFile(file);
            clsMurvex().AggiornaInfoUltimoAllineamento(nullptr, m_home.path() + QStringLiteral("/Ravo.mdb"), file);
            mcr::SalvaParametriAzienda(Variant(QStringLiteral("TST")), Variant(QString()), Variant(archivi),
                                       Variant("NODO1"), Variant("0"), Variant(QString()), Variant(QString()),
                                       Variant(QString()), Variant(QString()));
        } else {
            const db::ServerParams& p = serverParams();
            mcr::SalvaParametriAzienda(Variant(QStringLiteral("TST")), Variant(QString()), Variant(archivi),
                                       Variant("NODO1"), Variant("1"), Variant(p.user), Variant(p.password),
                                       Variant(p.host + QLatin1Char(':') + QString::number(p.port)),
                                       Variant(p.database));
        }
        mcr::StoreAziendaAttiva(Variant(QStringLiteral("TST")));
    }

    QTemporaryDir m_home;
    QByteArray m_homePrima;
    bool m_terminato = false;
};

} // namespace ravo::test
