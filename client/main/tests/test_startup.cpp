// Start-up of the program on both database kinds: company files, opening,
// login, rights, dispatcher and the users window, headless.
#include "FileImmutabile.h"
#include "PermessiDiUnUtente.h"
#include "main/Application.h"
#include "DbTest.h"
#include "controls/FormRegistry.h"
#include "QtPrinters.h"
#include "SecondaPostazione.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "core/clsDB.h"
#include "core/clsRiferimentiStandard.h"
#include "core/clsUtenti.h"
#include "db/sqlite/FilePassword.h"
#include "db/Recordset.h"
#include "jetmaint/clsMurvex.h"
#include "main/frmAbout.h"
#include "main/frmAccesso.h"
#include "main/frmMain.h"
#include "main/frmUtenti.h"
#include "main/modRavoClientAzienda.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTimer>
#include <deque>
#include <fcntl.h>
#include <iostream>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <functional>

using namespace ravo;
namespace mrc = ravo::client::modRavoClient;
namespace mcr = ravo::client::modComuniRavo;

namespace {

const QString kCodice = QStringLiteral("TST");

// Acts on the modal window that opens next, from inside its own message loop.
class Pilota : public QObject {
public:
    using Azione = std::function<bool(QWidget* modale)>; // true: done with this step
    void poi(Azione a) { m_azioni.push_back(std::move(a)); }
    void avvia() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_azioni.empty()) return;
            QWidget* m = QApplication::activeModalWidget();
            if (!m || !m->isVisible()) return;
            Azione a = m_azioni.front();
            if (a(m)) m_azioni.pop_front();
        });
        m_timer.start();
    }
    bool finito() const { return m_azioni.empty(); }

private:
    QTimer m_timer;
    std::deque<Azione> m_azioni;
};

// One login attempt with the given user and password.
Pilota::Azione login(const QString& utente, const QString& password) {
    return [=](QWidget* m) {
        auto* f = qobject_cast<frmAccesso*>(m);
        if (!f) return false;
        f->findChild<QComboBox*>(QStringLiteral("cmbUtente"))->setCurrentText(utente);
        f->findChild<QLineEdit*>(QStringLiteral("txtPwd"))->setText(password);
        f->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
        return true;
    };
}

// Closes the modal window of that class (a dialog opened by the dispatcher).
Pilota::Azione chiudi(const char* classe, bool* visto = nullptr) {
    return [=](QWidget* m) {
        if (m->objectName() != QLatin1String(classe)) return false;
        if (visto) *visto = true;
        static_cast<QDialog*>(m)->reject();
        return true;
    };
}

ActiveBarTool* tool(frmMain& w, const char* band, const char* name) {
    return w.acbControlli()->Tool(QString::fromUtf8(band), QLatin1String(name));
}

QString messaggi(const ScriptedUserInterface& ui) {
    QString s;
    for (const auto& m : ui.messages) s += m.title + QStringLiteral(": ") + m.prompt + QStringLiteral(" | ");
    return s;
}

} // namespace

class StartupTest : public ravo::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_home.isValid());
        qputenv("RAVO_HOME", m_home.path().toUtf8());
        qputenv("RAVO_KEY_FILE", (m_home.path() + QStringLiteral("/key")).toUtf8());
        mrc::AzzeraValoriAzienda();
        mrc::AzzeraProgrammaTerminato();
        mrc::setTerminaProgramma([this] { m_terminato = true; });
        InstallaRisorse();
        QFile proto(m_home.path() + QStringLiteral("/Ravo.mdb"));
        ASSERT_TRUE(proto.open(QIODevice::WriteOnly)); // the archive check only needs it present
        m_archivi = m_home.path() + QStringLiteral("/ARCHIVI");
        QDir().mkpath(m_archivi);
        m_ui = std::make_unique<ScriptedUserInterface>();
    }

    void TearDown() override {
        m_ui.reset();
        mrc::ChiudiDatabase();
        mrc::RilasciaOggettiGlobali();
        mrc::setTerminaProgramma(nullptr);
        mrc::AzzeraValoriAzienda();
        DbTest::TearDown();
    }

    // The active company TST on the test's database, with the given database password
    // (SQLite: the file gets `passwordFile`) or server address.
    void scriviAzienda(const QString& passwordParam = QString(), const QString& passwordFile = QString(),
                       const QString& server = QString()) {
        if (!isPostgres()) {
            const QString file = m_archivi + QLatin1Char('/') + kCodice + QStringLiteral("ARCHI.MDB");
            cn->Close();
            ASSERT_TRUE(QFile::rename(databaseName(), file));
            if (!passwordFile.isEmpty()) db::SetFilePassword(file, QString(), passwordFile);
            cn = db::Connection::OpenFile(file, passwordFile);
            m_file = file;
            // Made from the prototype, as a new company is: aligned already.
            clsMurvex().AggiornaInfoUltimoAllineamento(nullptr, m_home.path() + QStringLiteral("/Ravo.mdb"), file);
            mcr::SalvaParametriAzienda(Variant(kCodice), Variant(QString()), Variant(m_archivi), Variant("NODO1"),
                                       Variant("0"), Variant(QString()), Variant(passwordParam), Variant(QString()),
                                       Variant(QString()));
        } else {
            const db::ServerParams& p = serverParams();
            const QString srv = server.isEmpty() ? p.host + QLatin1Char(':') + QString::number(p.port) : server;
            mcr::SalvaParametriAzienda(Variant(kCodice), Variant(QString()), Variant(m_archivi), Variant("NODO1"),
                                       Variant("1"), Variant(p.user),
                                       Variant(passwordParam.isEmpty() ? p.password : passwordParam), Variant(srv),
                                       Variant(p.database));
        }
        mcr::StoreAziendaAttiva(Variant(kCodice));
    }

    // The company TST opened through the program's own objects, the supervisor logged in.
    void apriAziendaComeSupervisore() {
        scriviAzienda();
        mrc::CreaOggettiGlobali();
        ASSERT_TRUE(isPostgres()
                        ? mrc::objDB->ConnettiDatabaseSqlServer(
                              Variant(serverParams().database),
                              Variant(serverParams().host + QStringLiteral(":") + QString::number(serverParams().port)),
                              Variant(serverParams().user), Variant(serverParams().password))
                        : mrc::objDB->ConnettiDatabaseJet(Variant(m_file), Variant(QString())));
        mrc::UtenteCollegato = QStringLiteral("Supervisore");
        mrc::CodiceAziendaAttiva = kCodice;
    }

    void utente(const QString& nome, const QString& password) {
        clsUtenti u;
        u.cn = cn;
        u.Salva_Record(Variant(nome), Variant(password), Variant(0), Variant(0));
    }

    void diritto(const QString& utente, const QString& band, const QString& tool, int stato) {
        clsUtenti u;
        u.cn = cn;
        u.SalvaRecordUtenteAutorizzazioni(Variant(utente), Variant(band), Variant(tool), Variant(qint16(stato)));
    }

    long righeAccesso() {
        return cn->Scalar(QStringLiteral("SELECT count(*) FROM [Riferimenti Standard] WHERE [Nome riferimento] LIKE "
                                         "'Accesso %'"))
            .toLong();
    }

    // Starts the main window as the program does; the pilot answers the modal windows.
    void avvia(frmMain& w, Pilota& pilota) {
        w.setDurataLogo(0);
        // The company window has tests of its own (client/administration): here the
        // start-up's paths to it are seen through a stand-in the pilot closes, or none.
        FormRegistry::Unregister(QStringLiteral("frmGestioneAziende"));
        pilota.avvia();
        w.Form_Load();
    }

    // Starts the main window where start-up must stop before the login: the login the
    // pilot holds is never used, and exactly one message is shown.
    void avviaFermoPrimaDelLogin(frmMain& w) {
        Pilota pilota;
        pilota.poi(login(QStringLiteral("Supervisore"), QString()));
        avvia(w, pilota);
        EXPECT_FALSE(pilota.finito());
        ASSERT_EQ(m_ui->messages.size(), 1u) << messaggi(*m_ui).toStdString();
    }

    QTemporaryDir m_home;
    QString m_archivi;
    QString m_file;
    bool m_terminato = false;
    std::unique_ptr<ScriptedUserInterface> m_ui;
};

TEST_P(StartupTest, OpensTheCompanyLogsInAndShowsTheMainWindow) {
    scriviAzienda();
    // Company parameters unlike the defaults of a failed read (euro, 2 decimals).
    ASSERT_EQ(cn->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Valuta di conto] = ?, [Simbolo valuta conto] = ?, "
                                         "[Descrizione valuta conto] = ?, [Decimali importi] = ?, [Decimali cambi] = ?, "
                                         "[Decimali quantità] = ?, [Decimali prezzi valuta conto] = ?"),
                          {Variant(QStringLiteral("X")), Variant(QStringLiteral("CHF")), Variant(QStringLiteral("FRANCO SVIZZERO")),
                           Variant(qint16(3)), Variant(qint16(6)), Variant(qint16(4)), Variant(qint16(1))}),
              1);
    Pilota pilota;
    pilota.poi(login(QStringLiteral("Supervisore"), QString()));
    frmMain w;
    avvia(w, pilota);

    EXPECT_TRUE(pilota.finito());
    EXPECT_FALSE(m_terminato);
    EXPECT_TRUE(m_ui->messages.empty()) << messaggi(*m_ui).toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(mrc::UtenteCollegato, QStringLiteral("Supervisore"));
    EXPECT_EQ(mrc::CodiceAziendaAttiva, kCodice);
    EXPECT_EQ(mrc::clientID.toString(), QStringLiteral("NODO1"));
    EXPECT_EQ(tool(w, "staBarraStato", "lblMessaggi")->Caption(), QStringLiteral("Pronto"));
    EXPECT_EQ(tool(w, "staBarraStato", "lblAzienda")->Caption(), kCodice);
    for (const char* b : {"mnuMenu", "tlbStandard", "tlbAvvioVeloce"})
        EXPECT_TRUE(w.acbControlli()->Band(QLatin1String(b))->Visible()) << b;
    // Backup copies and archive maintenance exist only for a file company.
    const bool file = !isPostgres();
    EXPECT_EQ(tool(w, "popServizi", "mnuGestioneCopie")->Visible(), file);
    EXPECT_EQ(tool(w, "popServizi", "mnuManutenzioneArchivi")->Visible(), file);
    EXPECT_EQ(tool(w, "tlbStandard", "mnuGestioneCopie")->Visible(), file);
    EXPECT_FALSE(tool(w, "popContabilità", "mnuDatiIVA")->Visible());
    // The logo, the login and nothing else was loaded.
    EXPECT_EQ(w.FormAperte(), 0);
    // Run-time parameters read after the login, from the company's row.
    EXPECT_EQ(mrc::Valuta_di_conto, QStringLiteral("X"));
    EXPECT_EQ(mrc::Simbolo_valuta_conto, QStringLiteral("CHF"));
    EXPECT_EQ(mrc::Descrizione_valuta_conto, QStringLiteral("FRANCO SVIZZERO"));
    EXPECT_EQ(mrc::Decimali_importi, 3);
    EXPECT_EQ(mrc::Decimali_Cambi, 6);
    EXPECT_EQ(mrc::Decimali_quantita, 4);
    EXPECT_EQ(mrc::Decimali_prezzi_valuta_conto, 1);
    // The about window names the database product of the open company.
    {
        frmAbout about;
        const QString dbms = about.findChild<QLabel*>(QStringLiteral("Label7"))->text();
        EXPECT_TRUE(dbms.startsWith(isPostgres() ? QStringLiteral("DBMS Name: PostgreSQL ")
                                                 : QStringLiteral("DBMS Name: SQLite ")))
            << dbms.toStdString();
    }
    // The computer remembers its last user.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Valore riferimento] FROM [Riferimenti Standard] WHERE "
                                        "[Nome riferimento] = ?"),
                         {Variant(QStringLiteral("Accesso ") + mcr::GetNomeComputer())})
                  .toString(),
              QStringLiteral("Supervisore"));
}

// Two starts on one data folder, the installed program unchanged: the first
// lays out the prototype with the installed file's date, the second copies
// nothing and asks nothing, also after the engine opened the copy meanwhile.
TEST_P(StartupTest, TheSecondStartOnTheSameFolderAsksNothing) {
    QTemporaryDir risorse;
    const QString installato = risorse.path() + QStringLiteral("/Ravo.mdb");
    const QString locale = m_home.path() + QStringLiteral("/Ravo.mdb");
    {
        db::ConnectionPtr p = db::Connection::CreateFile(installato);
        p->Execute(QStringLiteral("CREATE TABLE [Prova] ([Codice] TEXT)"));
        p->Close();
    }
    const QDateTime data = QDateTime::currentDateTime().addDays(-30);
    {
        QFile f(installato);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(data, QFileDevice::FileModificationTime));
    }
    QFile::remove(locale);
    for (int avvio = 1; avvio <= 2; ++avvio) {
        SCOPED_TRACE(avvio);
        InstallaRisorse(risorse.path());
        EXPECT_EQ(QFileInfo(locale).lastModified().toSecsSinceEpoch(), data.toSecsSinceEpoch());
        if (avvio == 1) scriviAzienda();
        m_ui->messages.clear();
        Pilota pilota;
        pilota.poi(login(QStringLiteral("Supervisore"), QString()));
        {
            frmMain w;
            avvia(w, pilota);
            EXPECT_TRUE(pilota.finito());
            EXPECT_TRUE(m_ui->messages.empty()) << messaggi(*m_ui).toStdString();
            EXPECT_EQ(mrc::CodiceAziendaAttiva, kCodice);
            mrc::ChiudiDatabase();
            mrc::RilasciaOggettiGlobali();
        }
        // The engine reads the copy between the starts (its header may change).
        db::ConnectionPtr c = db::Connection::OpenFile(locale);
        c->Scalar(QStringLiteral("SELECT count(*) FROM [Prova]"));
        c->Close();
    }
}

TEST_P(StartupTest, ThreeWrongPasswordsEndTheProgramWithoutStoringTheUser) {
    scriviAzienda();
    utente(QStringLiteral("Supervisore"), QStringLiteral("giusta"));
    Pilota pilota;
    for (const char* p : {"uno", "due", "tre"}) pilota.poi(login(QStringLiteral("Supervisore"), QLatin1String(p)));
    frmMain w;
    avvia(w, pilota);

    EXPECT_TRUE(m_terminato);
    ASSERT_EQ(m_ui->messages.size(), 3u) << messaggi(*m_ui).toStdString();
    for (const auto& m : m_ui->messages) {
        EXPECT_EQ(m.prompt, QStringLiteral("Password errata."));
        EXPECT_EQ(m.title, QStringLiteral("Ravo 7"));
    }
    EXPECT_TRUE(mrc::UtenteCollegato.isEmpty());
    EXPECT_EQ(righeAccesso(), 0);
}

TEST_P(StartupTest, WrongWrongRightLetsTheUserIn) {
    scriviAzienda();
    utente(QStringLiteral("mario"), QStringLiteral("s3greta;'x"));
    Pilota pilota;
    pilota.poi(login(QStringLiteral("mario"), QStringLiteral("no")));
    pilota.poi(login(QStringLiteral("nessuno"), QStringLiteral("s3greta;'x"))); // unknown user counts as wrong
    pilota.poi(login(QStringLiteral("mario"), QStringLiteral("s3greta;'x")));
    frmMain w;
    avvia(w, pilota);

    EXPECT_FALSE(m_terminato);
    EXPECT_EQ(m_ui->messages.size(), 2u) << messaggi(*m_ui).toStdString();
    EXPECT_EQ(mrc::UtenteCollegato, QStringLiteral("mario"));
    EXPECT_EQ(righeAccesso(), 1);
}

TEST_P(StartupTest, RightsEnableDisableAndHideTools) {
    // The customer and supplier window stands in the build: its tools follow the rights alone.
    FormRegistry::Register(QStringLiteral("frmClientiFornitori"), [] { return new QWidget; });
    struct Ripristino {
        ~Ripristino() { FormRegistry::Unregister(QStringLiteral("frmClientiFornitori")); }
    } ripristino;
    scriviAzienda();
    const QString u = QStringLiteral("mario");
    utente(u, QStringLiteral("pw"));
    diritto(u, QStringLiteral("popArchivi"), QStringLiteral("mnuClienti"), 2);
    diritto(u, QStringLiteral("tlbAvvioVeloce"), QStringLiteral("mnuClienti"), 0);
    diritto(u, QStringLiteral("mnuMenu"), QStringLiteral("mnuServizi"), 1);
    diritto(u, QStringLiteral("popServizi"), QStringLiteral("mnuGestioneUtenti"), 2);
    diritto(u, QStringLiteral("tlbStandard"), QStringLiteral("mnuGestioneUtenti"), 1);
    diritto(u, QStringLiteral("popHelp"), QStringLiteral("mnuInformazioni"), 7);        // out of range: unchanged
    diritto(u, QStringLiteral("popServizi"), QStringLiteral("mnuDownloadDalvo"), 2);    // disabled before
    diritto(u, QStringLiteral("popContabilità"), QStringLiteral("mnuDatiIVA"), 0);      // nobody sees it
    diritto(u, QStringLiteral("popServizi"), QStringLiteral("mnuGestioneCopie"), 2);    // the file kind shows it
    Pilota pilota;
    pilota.poi(login(u, QStringLiteral("pw")));
    frmMain w;
    avvia(w, pilota);
    ASSERT_EQ(mrc::UtenteCollegato, u);

    EXPECT_FALSE(tool(w, "popArchivi", "mnuClienti")->Visible());
    EXPECT_TRUE(tool(w, "tlbAvvioVeloce", "mnuClienti")->Visible());
    EXPECT_TRUE(tool(w, "tlbAvvioVeloce", "mnuClienti")->Enabled());
    EXPECT_TRUE(tool(w, "mnuMenu", "mnuServizi")->Visible());
    EXPECT_FALSE(tool(w, "mnuMenu", "mnuServizi")->Enabled());
    EXPECT_FALSE(tool(w, "mnuMenu", "mnuServizi")->action()->isEnabled());
    EXPECT_FALSE(tool(w, "popServizi", "mnuGestioneUtenti")->Visible());
    EXPECT_TRUE(tool(w, "tlbStandard", "mnuGestioneUtenti")->Visible());
    EXPECT_FALSE(tool(w, "tlbStandard", "mnuGestioneUtenti")->Enabled());
    EXPECT_TRUE(tool(w, "popHelp", "mnuInformazioni")->Visible());
    EXPECT_TRUE(tool(w, "popHelp", "mnuInformazioni")->Enabled());
    EXPECT_FALSE(tool(w, "popServizi", "mnuDownloadDalvo")->Visible());
    EXPECT_FALSE(tool(w, "popServizi", "mnuDownloadDalvo")->Enabled());
    EXPECT_TRUE(tool(w, "tlbStandard", "mnuGestioneStampe")->Enabled()) << "the stored prints are available";
    EXPECT_FALSE(tool(w, "popContabilità", "mnuDatiIVA")->Visible());
    EXPECT_EQ(tool(w, "popServizi", "mnuGestioneCopie")->Visible(), !isPostgres());
    // Without a row: normal.
    EXPECT_TRUE(tool(w, "popArchivi", "mnuFornitori")->Visible());
    EXPECT_TRUE(tool(w, "popArchivi", "mnuFornitori")->Enabled());
    EXPECT_TRUE(tool(w, "mnuMenu", "mnuArchivi")->Enabled());
    EXPECT_FALSE(tool(w, "popHelp", "mnuSommario")->Enabled()) << "no manual exists here";
    EXPECT_FALSE(tool(w, "popHelp", "mnuPannelloControllo")->Enabled());
}

// A hidden sub-band opener takes its whole menu off the menu bar; the tools inside
// keep their own states.
TEST_P(StartupTest, HiddenMenuOpenerHidesTheWholeMenu) {
    scriviAzienda();
    const QString u = QStringLiteral("mario");
    utente(u, QStringLiteral("pw"));
    diritto(u, QStringLiteral("mnuMenu"), QStringLiteral("mnuServizi"), 2);
    diritto(u, QStringLiteral("popServizi"), QStringLiteral("mnuGestioneCopie"), 1);
    Pilota pilota;
    pilota.poi(login(u, QStringLiteral("pw")));
    frmMain w;
    avvia(w, pilota);
    ASSERT_EQ(mrc::UtenteCollegato, u);

    QStringList menu;
    for (QAction* a : w.menuBar()->actions())
        if (a->isVisible()) menu << a->text().remove(u'&');
    EXPECT_FALSE(menu.contains(QStringLiteral("Servizi"))) << menu.join(u' ').toStdString();
    EXPECT_TRUE(menu.contains(QStringLiteral("Finestre"))) << menu.join(u' ').toStdString();
    EXPECT_FALSE(tool(w, "mnuMenu", "mnuServizi")->Visible());
    EXPECT_TRUE(tool(w, "popServizi", "mnuGestioneUtenti")->Visible());
    EXPECT_TRUE(tool(w, "popServizi", "mnuGestioneUtenti")->Enabled());
    EXPECT_FALSE(tool(w, "popServizi", "mnuGestioneCopie")->Enabled());
    // The same command on the toolbar is another pair: still there.
    EXPECT_TRUE(tool(w, "tlbStandard", "mnuGestioneUtenti")->Visible());
}

// Cancel and the close box end the program, also after a wrong password, and the
// user is not remembered.
TEST_P(StartupTest, CancelOrCloseBoxEndTheProgramWithoutStoringTheUser) {
    const struct {
        const char* come;
        bool dopoErrore;
        std::function<void(QDialog*)> chiudi;
    } casi[] = {
        {"Annulla", false, [](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("cmdAnnulla"))->click(); }},
        {"close box", false, [](QDialog* d) { d->close(); }},
        {"Annulla after a wrong password", true,
         [](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("cmdAnnulla"))->click(); }},
        {"Esc", false, [](QDialog* d) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(d, &esc);
         }},
    };
    scriviAzienda();
    utente(QStringLiteral("mario"), QStringLiteral("pw"));
    for (const auto& c : casi) {
        SCOPED_TRACE(c.come);
        m_terminato = false;
        m_ui->messages.clear();
        Pilota pilota;
        if (c.dopoErrore) pilota.poi(login(QStringLiteral("mario"), QStringLiteral("no")));
        pilota.poi([&c](QWidget* m) {
            auto* f = qobject_cast<frmAccesso*>(m);
            if (!f) return false;
            f->findChild<QComboBox*>(QStringLiteral("cmbUtente"))->setCurrentText(QStringLiteral("mario"));
            f->findChild<QLineEdit*>(QStringLiteral("txtPwd"))->setText(QStringLiteral("pw"));
            c.chiudi(f);
            return true;
        });
        frmMain w;
        avvia(w, pilota);
        EXPECT_TRUE(pilota.finito());
        EXPECT_TRUE(m_terminato);
        EXPECT_TRUE(mrc::UtenteCollegato.isEmpty());
        EXPECT_EQ(righeAccesso(), 0);
        EXPECT_EQ(m_ui->messages.size(), c.dopoErrore ? 1u : 0u) << messaggi(*m_ui).toStdString();
        mrc::ChiudiDatabase();
        mrc::RilasciaOggettiGlobali();
        mrc::AzzeraProgrammaTerminato();
    }
}

// The computer's last user fills the field, also when the user has been deleted
// since: confirming that name is a wrong password.
TEST_P(StartupTest, RememberedUserFillsTheField) {
    scriviAzienda();
    utente(QStringLiteral("mario"), QStringLiteral("pw"));
    utente(QStringLiteral("luigi"), QStringLiteral("pw2"));
    clsRiferimentiStandard rif;
    rif.cn = cn;
    const QString chiave = QStringLiteral("Accesso ") + mcr::GetNomeComputer();
    const struct { const char* ricordato; const char* password; bool entra; } casi[] = {
        {"luigi", "pw2", true}, {"cancellato", "", false}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.ricordato);
        ASSERT_TRUE(rif.SetRiferimentoStandard(Variant(chiave), Variant(QLatin1String(c.ricordato))));
        m_terminato = false;
        m_ui->messages.clear();
        QString mostrato;
        Pilota pilota;
        // Only the password is typed: the user is the one shown.
        const auto conferma = [&mostrato, pw = QLatin1String(c.password)](QWidget* m) {
            auto* f = qobject_cast<frmAccesso*>(m);
            if (!f) return false;
            mostrato = f->findChild<QComboBox*>(QStringLiteral("cmbUtente"))->currentText();
            f->findChild<QLineEdit*>(QStringLiteral("txtPwd"))->setText(pw);
            f->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
            return true;
        };
        for (int i = 0; i < (c.entra ? 1 : 3); ++i) pilota.poi(conferma);
        frmMain w;
        avvia(w, pilota);
        EXPECT_EQ(mostrato, QLatin1String(c.ricordato));
        if (c.entra) {
            EXPECT_FALSE(m_terminato);
            EXPECT_EQ(mrc::UtenteCollegato, QLatin1String(c.ricordato));
            EXPECT_TRUE(m_ui->messages.empty()) << messaggi(*m_ui).toStdString();
        } else {
            EXPECT_TRUE(m_terminato);
            ASSERT_EQ(m_ui->messages.size(), 3u) << messaggi(*m_ui).toStdString();
            EXPECT_EQ(m_ui->messages[0].prompt, QStringLiteral("Password errata."));
            // The stored name stays as it was.
            EXPECT_EQ(rif.GetRiferimentoStandard(Variant(chiave)).toString(), QLatin1String(c.ricordato));
        }
        mrc::ChiudiDatabase();
        mrc::RilasciaOggettiGlobali();
        mrc::AzzeraProgrammaTerminato();
        mrc::UtenteCollegato.clear();
    }
}

// An error inside the password check is reported and is not a failed attempt:
// error, wrong, wrong, right still lets the user in.
TEST_P(StartupTest, ErrorInThePasswordCheckIsNotAnAttempt) {
    scriviAzienda();
    utente(QStringLiteral("mario"), QStringLiteral("pw"));
    Pilota pilota;
    pilota.poi([this](QWidget* m) {
        if (!qobject_cast<frmAccesso*>(m)) return false;
        // The users' table is away while the check runs.
        cn->Execute(QStringLiteral("ALTER TABLE [Tabella Utenti] RENAME TO [Utenti via]"));
        login(QStringLiteral("mario"), QStringLiteral("pw"))(m);
        cn->Execute(QStringLiteral("ALTER TABLE [Utenti via] RENAME TO [Tabella Utenti]"));
        return true;
    });
    pilota.poi(login(QStringLiteral("mario"), QStringLiteral("no")));
    pilota.poi(login(QStringLiteral("mario"), QStringLiteral("nemmeno")));
    pilota.poi(login(QStringLiteral("mario"), QStringLiteral("pw")));
    frmMain w;
    avvia(w, pilota);

    EXPECT_TRUE(pilota.finito());
    EXPECT_FALSE(m_terminato);
    EXPECT_EQ(mrc::UtenteCollegato, QStringLiteral("mario"));
    ASSERT_EQ(m_ui->messages.size(), 3u) << messaggi(*m_ui).toStdString();
    EXPECT_TRUE(m_ui->messages[0].prompt.startsWith(QStringLiteral("Errore non gestito. Codice: ")))
        << m_ui->messages[0].prompt.toStdString();
    EXPECT_EQ(m_ui->messages[0].title, QStringLiteral("Ravo 7"));
    EXPECT_EQ(m_ui->messages[1].prompt, QStringLiteral("Password errata."));
    EXPECT_EQ(m_ui->messages[2].prompt, QStringLiteral("Password errata."));
    EXPECT_EQ(righeAccesso(), 1);
}

TEST_P(StartupTest, DispatcherOpensWindowsAndGuardsCompanyManagement) {
    scriviAzienda();
    Pilota pilota;
    pilota.poi(login(QStringLiteral("Supervisore"), QString()));
    frmMain w;
    avvia(w, pilota);
    ASSERT_EQ(mrc::UtenteCollegato, QStringLiteral("Supervisore"));

    // Dialogs of this build: the about window and the users window.
    bool about = false, utenti = false;
    pilota.poi(chiudi("frmAbout", &about));
    w.Esegui_Comando_Form(QStringLiteral("mnuInformazioni"));
    EXPECT_TRUE(about);
    pilota.poi(chiudi("frmUtenti", &utenti));
    w.Esegui_Comando_Form(QStringLiteral("mnuGestioneUtenti"));
    EXPECT_TRUE(utenti);
    EXPECT_EQ(w.FormAperte(), 0);

    struct Ripristino {
        ~Ripristino() {
            FormRegistry::Unregister(QStringLiteral("frmPrimaNota"));
            FormRegistry::Unregister(QStringLiteral("frmGestioneAziende"));
        }
    } ripristino;
    // A child window opens a new instance at each command.
    FormRegistry::Register(QStringLiteral("frmPrimaNota"), [] { return new QWidget; });
    w.Esegui_Comando_Form(QStringLiteral("mnuPrimaNota"));
    w.Esegui_Comando_Form(QStringLiteral("mnuPrimaNota"));
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(w.FormAperte(), 2);

    // Company management refuses while any other window is loaded.
    bool gestione = false;
    FormRegistry::Register(QStringLiteral("frmGestioneAziende"), [] { return new QDialog; });
    w.Esegui_Comando_Form(QStringLiteral("lblAzienda"));
    ASSERT_EQ(m_ui->messages.size(), 1u);
    EXPECT_EQ(m_ui->messages[0].title, QStringLiteral("Gestione aziende"));
    EXPECT_EQ(m_ui->messages[0].prompt,
              QStringLiteral("Impossibile eseguire gestione aziende.\rChiudere i programmi attivi su Ravo 7"));
    EXPECT_EQ(m_ui->messages[0].style, vbExclamation);
    w.mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.FormAperte(), 0);
    pilota.poi(chiudi("frmGestioneAziende", &gestione));
    w.Esegui_Comando_Form(QStringLiteral("mnuGestioneAziende"));
    EXPECT_TRUE(gestione);

    // The two company-parameter commands: their warning, then each its own window.
    struct Parametri {
        const char* comando;
        const char* finestra;
        const char* parola;
    };
    const Parametri parametri[] = {{"mnuParametriAzienda", "frmParametriAzienda", "Parametri"},
                                   {"mnuProgressiviAzienda", "frmProgressiviAzienda", "Progressivi"}};
    for (const Parametri& p : parametri) {
        FormRegistry::Register(QLatin1String(p.finestra), [n = QLatin1String(p.finestra)] {
            auto* f = new QWidget;
            f->setObjectName(n);
            return f;
        });
    }
    struct RipristinoParametri {
        ~RipristinoParametri() {
            FormRegistry::Unregister(QStringLiteral("frmParametriAzienda"));
            FormRegistry::Unregister(QStringLiteral("frmProgressiviAzienda"));
        }
    } ripristinoParametri;
    for (const Parametri& p : parametri) {
        SCOPED_TRACE(p.comando);
        m_ui->messages.clear();
        w.Esegui_Comando_Form(QLatin1String(p.comando));
        ASSERT_EQ(m_ui->messages.size(), 1u);
        EXPECT_EQ(m_ui->messages[0].prompt, QStringLiteral("ATTENZIONE!\rLa variazione di alcuni '") +
                                                QLatin1String(p.parola) +
                                                QStringLiteral("' può comportare la distruzione di dati o archivi.\r"
                                                               "Consultare il vostro manuale o il vostro installatore"));
        EXPECT_EQ(m_ui->messages[0].title, QStringLiteral("Ravo 7"));
        ASSERT_EQ(w.mdiArea()->subWindowList().size(), 1);
        EXPECT_EQ(w.mdiArea()->subWindowList()[0]->widget()->objectName(), QLatin1String(p.finestra));
        w.mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Names of no command, and sub-band openers, do nothing.
    m_ui->messages.clear();
    for (const char* c : {"mnuArchivi", "mnuListaFinestre", "lblAvvioVeloce", "lblMessaggi", "nonEsiste"})
        w.Esegui_Comando_Form(QLatin1String(c));
    EXPECT_TRUE(m_ui->messages.empty());
    EXPECT_EQ(w.FormAperte(), 0);
}

TEST_P(StartupTest, UsersWindowSavesAUserAndItsRights) {
    apriAziendaComeSupervisore();

    frmUtenti lista;
    ASSERT_GE(lista.vsGriglia->Rows(), 2); // heading and "Supervisore", created at load
    EXPECT_EQ(lista.vsGriglia->TextMatrix(lista.vsGriglia->Row(), 0), QStringLiteral("Supervisore"));

    Pilota pilota;
    // A new user whose confirmation differs is refused, then saved with every tool hidden.
    pilota.poi([](QWidget* m) {
        auto* f = qobject_cast<frmUtentiUtente*>(m);
        if (!f) return false;
        EXPECT_EQ(f->vsVoci->Rows() - 1, 132);
        f->txtUtente->setText(QStringLiteral("anna"));
        f->txtPwd->setText(QStringLiteral("p4ss'word"));
        f->txtConfermaPwd->setText(QStringLiteral("p4ss'wor"));
        EXPECT_FALSE(f->Ok());
        f->txtConfermaPwd->setText(QStringLiteral("p4ss'word"));
        f->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuNascondiTutto"))->action()->trigger();
        f->vsVoci->setTextMatrix(1, 4, QStringLiteral("Disabilitato"));
        f->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuSalva"))->action()->trigger();
        return true;
    });
    pilota.avvia();
    lista.mnuNuovo();
    ASSERT_TRUE(pilota.finito());
    ASSERT_EQ(m_ui->messages.size(), 1u);
    EXPECT_EQ(m_ui->messages[0].prompt,
              QStringLiteral("Attenzione la password e il campo di conferma password non coincidono."));
    EXPECT_EQ(lista.vsGriglia->TextMatrix(lista.vsGriglia->Row(), 0), QStringLiteral("anna"));

    // The password is stored as a hash, never in clear, and checks.
    const QString memorizzata =
        cn->Scalar(QStringLiteral("SELECT [password] FROM [Tabella Utenti] WHERE [username] = ?"), {Variant("anna")})
            .toString();
    EXPECT_FALSE(memorizzata.isEmpty());
    EXPECT_FALSE(memorizzata.contains(QStringLiteral("p4ss")));
    clsUtenti u;
    u.cn = cn;
    EXPECT_TRUE(u.Verifica_Password(Variant("anna"), Variant("p4ss'word")));
    // One row per band and tool; the first row disabled, the others hidden.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Tabella Utenti Autorizzazioni] WHERE [username] = ?"),
                         {Variant("anna")})
                  .toLong(),
              132);
    EXPECT_EQ(u.GetStatoVoceMenu(Variant("anna"), Variant("tlbStandard"), Variant("mnuGestioneAziende")), 1);
    EXPECT_EQ(u.GetStatoVoceMenu(Variant("anna"), Variant("popArchivi"), Variant("mnuClienti")), 2);
    EXPECT_EQ(u.GetStatoVoceMenu(Variant("anna"), Variant("mnuMenu"), Variant("mnuServizi")), 2);

    // Changing only states in the grid and pressing Esc closes without the question
    // and without saving; a typed change asks, and No leaves the rights as they were.
    m_ui->messages.clear();
    pilota.poi([](QWidget* m) {
        auto* f = qobject_cast<frmUtentiUtente*>(m);
        if (!f) return false;
        EXPECT_TRUE(f->vsVoci->isEnabled());
        f->vsVoci->setTextMatrix(2, 4, QStringLiteral("Abilitato"));
        f->reject();
        EXPECT_FALSE(f->isVisible());
        return true;
    });
    lista.mnuModifica();
    EXPECT_TRUE(m_ui->messages.empty());
    pilota.poi([this](QWidget* m) {
        auto* f = qobject_cast<frmUtentiUtente*>(m);
        if (!f) return false;
        f->txtPwd->setText(QStringLiteral("x"));
        m_ui->answer(vbNo);
        f->reject();
        return true;
    });
    lista.mnuModifica();
    ASSERT_EQ(m_ui->messages.size(), 1u);
    EXPECT_EQ(m_ui->messages[0].prompt, QStringLiteral("I dati sono stati modificati.\rVuoi salvare?"));
    EXPECT_EQ(u.GetStatoVoceMenu(Variant("anna"), Variant("popArchivi"), Variant("mnuClienti")), 2);
    EXPECT_TRUE(u.Verifica_Password(Variant("anna"), Variant("p4ss'word")));

    // A user who is not the supervisor may add nobody and change only the own row.
    m_ui->messages.clear();
    mrc::UtenteCollegato = QStringLiteral("anna");
    lista.mnuNuovo();
    lista.vsGriglia->selectRow(0); // Supervisore
    lista.mnuModifica();
    lista.mnuElimina();
    ASSERT_EQ(m_ui->messages.size(), 3u);
    EXPECT_EQ(m_ui->messages[0].prompt, QStringLiteral("Non si dispone dei diritti per l'aggiunta utenti."));
    EXPECT_EQ(m_ui->messages[1].prompt,
              QStringLiteral("E' consentito variare solo le proprietà del proprio utente, impossibile continuare."));
    EXPECT_EQ(m_ui->messages[2].prompt,
              QStringLiteral("Non si dispone dei diritti per l'eliminazione degli utenti."));

    // The supervisor deletes the user with its rights, after the question.
    mrc::UtenteCollegato = QStringLiteral("Supervisore");
    m_ui->messages.clear();
    for (int r = 1; r < lista.vsGriglia->Rows(); ++r)
        if (lista.vsGriglia->TextMatrix(r, 0) == QLatin1String("anna")) lista.vsGriglia->selectRow(r - 1);
    m_ui->answer(vbYes);
    lista.mnuElimina();
    EXPECT_FALSE(u.ExistsUtente(Variant("anna")));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Tabella Utenti Autorizzazioni] WHERE [username] = ?"),
                         {Variant("anna")})
                  .toLong(),
              0);
}

// The user name field takes at most 25 typed or pasted characters, yet a stored
// name longer than that is shown and saved back whole, with the editor's handle.
TEST_P(StartupTest, UserNameLongerThanItsFieldSurvivesLoadAndSave) {
    apriAziendaComeSupervisore();
    const QString lungo = QStringLiteral("Amministrazione e contabilità"); // 29 characters
    utente(lungo, QStringLiteral("vecchia"));

    frmUtenti lista;
    int riga = 0;
    for (int r = 1; r < lista.vsGriglia->Rows(); ++r)
        if (lista.vsGriglia->TextMatrix(r, 0) == lungo) riga = r;
    ASSERT_GT(riga, 0);
    lista.vsGriglia->selectRow(riga - 1);
    Pilota pilota;
    QString mostrato;
    pilota.poi([&](QWidget* m) {
        auto* f = qobject_cast<frmUtentiUtente*>(m);
        if (!f) return false;
        mostrato = f->txtUtente->text();
        f->txtPwd->setText(QStringLiteral("nuova"));
        f->txtConfermaPwd->setText(QStringLiteral("nuova"));
        f->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuSalva"))->action()->trigger();
        return true;
    });
    pilota.avvia();
    lista.mnuModifica();
    ASSERT_TRUE(pilota.finito());
    EXPECT_EQ(mostrato, lungo);
    clsUtenti u;
    u.cn = cn;
    EXPECT_TRUE(u.Verifica_Password(Variant(lungo), Variant("nuova")));
    EXPECT_FALSE(u.ExistsUtente(Variant(lungo.left(25))));
    EXPECT_NE(cn->Scalar(QStringLiteral("SELECT [HWnd] FROM [Tabella Utenti] WHERE [username] = ?"), {Variant(lungo)})
                  .toLong(),
              0)
        << "the editor stamps the row with its window handle";

    // Typing and pasting stop at 25 characters.
    pilota.poi([&](QWidget* m) {
        auto* f = qobject_cast<frmUtentiUtente*>(m);
        if (!f) return false;
        f->txtUtente->setFocus();
        QTest::keyClicks(f->txtUtente, QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"));
        EXPECT_EQ(f->txtUtente->text(), QStringLiteral("abcdefghijklmnopqrstuvwxy"));
        f->txtUtente->clear();
        QTest::keyClicks(f->txtUtente, QStringLiteral("Rossi "));
        QGuiApplication::clipboard()->setText(QStringLiteral("Mario amministratore delegato"));
        QTest::keyClick(f->txtUtente, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f->txtUtente->text(), QStringLiteral("Rossi Mario amministrator"));
        f->txtUtente->setText(lungo);
        EXPECT_EQ(f->txtUtente->text(), lungo) << "text set by code is never cut";
        QTest::keyClick(f->txtUtente, Qt::Key_Backspace);
        EXPECT_EQ(f->txtUtente->text(), lungo.left(28)) << "a long text can still be shortened";
        f->AzzeraModificato();
        f->reject();
        return true;
    });
    lista.mnuNuovo();
    ASSERT_TRUE(pilota.finito());
}

// A delete that fails half-way is reported and undone: the user keeps its row, its
// rights and its place in the list; the window stays usable.
TEST_P(StartupTest, FailedUserDeleteIsReportedAndUndone) {
    scriviAzienda();
    mrc::CreaOggettiGlobali();
    mrc::objDB->cn = cn;
    mrc::UtenteCollegato = QStringLiteral("Supervisore");
    utente(QStringLiteral("bruno"), QStringLiteral("pw"));
    frmUtenti lista;
    int riga = 0;
    for (int r = 1; r < lista.vsGriglia->Rows(); ++r)
        if (lista.vsGriglia->TextMatrix(r, 0) == QLatin1String("bruno")) riga = r;
    ASSERT_GT(riga, 0);
    lista.vsGriglia->selectRow(riga - 1);
    const int righe = lista.vsGriglia->Rows();
    cn->Execute(QStringLiteral("DROP TABLE [Tabella Utenti Autorizzazioni]"));
    m_ui->answer(vbYes);
    lista.mnuElimina();
    ASSERT_EQ(m_ui->messages.size(), 2u) << messaggi(*m_ui).toStdString();
    EXPECT_TRUE(m_ui->messages[1].prompt.startsWith(QStringLiteral("Errore non gestito. Codice: ")));
    EXPECT_EQ(m_ui->messages[1].title, QStringLiteral("Gestione utenti"));
    EXPECT_EQ(cn->TransactionLevel(), 0);
    clsUtenti u;
    u.cn = cn;
    EXPECT_TRUE(u.ExistsUtente(Variant("bruno")));
    EXPECT_EQ(lista.vsGriglia->Rows(), righe);
}

// ---- Bad input: each gets its message and nothing is written ----

TEST_P(StartupTest, NoActiveCompanyGivesNoMessage) {
    frmMain w;
    Pilota pilota;
    avvia(w, pilota);
    EXPECT_TRUE(m_ui->messages.empty()) << messaggi(*m_ui).toStdString();
    EXPECT_EQ(tool(w, "staBarraStato", "lblMessaggi")->Caption(), QStringLiteral("Pronto"));
    EXPECT_FALSE(mrc::objDB->cn);
    EXPECT_FALSE(QFileInfo::exists(m_home.path() + QStringLiteral("/Aziatti.ini")));
    // With no company the windows that work on its database do not open (the users
    // window would find no connection); the about window still does.
    w.Esegui_Comando_Form(QStringLiteral("mnuGestioneUtenti"));
    ASSERT_EQ(m_ui->messages.size(), 1u);
    EXPECT_EQ(m_ui->messages[0].prompt, QStringLiteral("Nessuna azienda aperta."));
    EXPECT_EQ(m_ui->messages[0].title, QStringLiteral("Ravo 7"));
    EXPECT_EQ(w.FormAperte(), 0);
    bool about = false;
    pilota.poi(chiudi("frmAbout", &about));
    w.Esegui_Comando_Form(QStringLiteral("mnuInformazioni"));
    EXPECT_TRUE(about);
    EXPECT_EQ(m_ui->messages.size(), 1u);
}

TEST_P(StartupTest, MissingOrBrokenCompanyFilesAreReportedAndNothingIsWritten) {
    const QString avviso =
        QStringLiteral("Errore durante la lettura dei parametri dell'azienda attiva,\rcontrollare i file "
                       "'PathApplicazione + \\AZIATTI.INI'  e di \r'PathApplicazione + \\D_AZI\\???PARAM.INI'.");
    struct Caso {
        const char* nome;
        QByteArray aziatti;    // content of Aziatti.ini
        QByteArray param;      // content of D_AZI/XYZPARAM.INI, or null for none
        int messaggi;          // the reader's own message, then the warning
    };
    const Caso casi[] = {
        {"parameter file missing", "[Azienda Attiva]\r\nXYZ\r\n", QByteArray(), 2},
        {"active-company file without its code", "[Azienda Attiva]\r\n", QByteArray(), 2},
        {"parameter file cut short", "[Azienda Attiva]\r\n xyz \r\n", "[Archivi comuni]\r\n\r\n[Archivi azienda]\r\n", 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        m_ui->messages.clear();
        QDir(m_home.path() + QStringLiteral("/D_AZI")).removeRecursively();
        QDir().mkpath(m_home.path() + QStringLiteral("/D_AZI"));
        const QString param = m_home.path() + QStringLiteral("/D_AZI/XYZPARAM.INI");
        {
            QFile f(m_home.path() + QStringLiteral("/Aziatti.ini"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.aziatti);
        }
        if (!c.param.isNull()) {
            QFile f(param);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.param);
        }
        const QStringList prima = QDir(m_home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        frmMain w;
        Pilota pilota;
        avvia(w, pilota);
        ASSERT_EQ(int(m_ui->messages.size()), c.messaggi) << messaggi(*m_ui).toStdString();
        if (c.messaggi == 2) {
            EXPECT_TRUE(m_ui->messages[0].prompt.endsWith(QStringLiteral("PARAM.INI non trovato.")));
        }
        EXPECT_EQ(m_ui->lastMessage().title, QStringLiteral("Ravo 7"));
        EXPECT_EQ(m_ui->lastMessage().prompt, avviso);
        EXPECT_FALSE(mrc::objDB->cn);
        EXPECT_EQ(tool(w, "staBarraStato", "lblMessaggi")->Caption(), QStringLiteral("Pronto"));
        EXPECT_EQ(QDir(m_home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), prima);
        EXPECT_EQ(QFileInfo::exists(param), !c.param.isNull());
    }
}

TEST_P(StartupTest, MissingCompanyDatabaseIsReportedWithoutLogin) {
    if (isPostgres()) {
        // A server company whose database does not exist.
        const db::ServerParams& p = serverParams();
        mcr::SalvaParametriAzienda(Variant(kCodice), Variant(QString()), Variant(m_archivi), Variant("NODO1"),
                                   Variant("1"), Variant(p.user), Variant(p.password),
                                   Variant(p.host + QLatin1Char(':') + QString::number(p.port)),
                                   Variant(QStringLiteral("ravo_non_esiste")));
        mcr::StoreAziendaAttiva(Variant(kCodice));
    } else {
        scriviAzienda();
        cn->Close();
        ASSERT_TRUE(QFile::remove(m_file));
    }
    frmMain w;
    ASSERT_NO_FATAL_FAILURE(avviaFermoPrimaDelLogin(w));
    if (!isPostgres()) {
        EXPECT_EQ(m_ui->message(0).prompt,
                  QStringLiteral("File di archivio ") + m_file + QStringLiteral(" non disponibile."));
        EXPECT_FALSE(QFileInfo::exists(m_file)); // not created by the attempt
    }
    EXPECT_FALSE(mrc::objDB->cn);
    EXPECT_EQ(tool(w, "staBarraStato", "lblMessaggi")->Caption(), QStringLiteral("Pronto"));
}

TEST_P(StartupTest, WrongDatabasePasswordOrUnreachableServerStopsBeforeTheLogin) {
    if (isPostgres()) {
        scriviAzienda(QString(), QString(), QStringLiteral("127.0.0.1:1"));
    } else {
        scriviAzienda(QStringLiteral("sbagliata"), QStringLiteral("giusta"));
    }
    frmMain w;
    ASSERT_NO_FATAL_FAILURE(avviaFermoPrimaDelLogin(w));
    if (!isPostgres()) {
        EXPECT_EQ(m_ui->message(0).prompt, QStringLiteral("Password del database non valida."));
    }
    EXPECT_FALSE(m_ui->message(0).prompt.contains(QStringLiteral("giusta")));
    EXPECT_TRUE(mrc::UtenteCollegato.isEmpty());
    EXPECT_EQ(righeAccesso(), 0);
    EXPECT_FALSE(m_terminato);
}

// A refused connection leaves the company's archive exactly as it was: same bytes,
// no journal files beside it; on the server a wrong password is refused and not shown.
TEST_P(StartupTest, RefusedConnectionWritesNothing) {
    if (isPostgres()) {
        scriviAzienda(QStringLiteral("pw-sbagliata-123"));
    } else {
        scriviAzienda(QStringLiteral("sbagliata"), QStringLiteral("giusta"));
        cn->Close();
    }
    const QStringList cartella = QDir(m_archivi).entryList(QDir::Files);
    QByteArray prima;
    if (!isPostgres()) {
        QFile f(m_file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        prima = f.readAll();
    }
    frmMain w;
    ASSERT_NO_FATAL_FAILURE(avviaFermoPrimaDelLogin(w));
    EXPECT_FALSE(m_ui->message(0).prompt.contains(QStringLiteral("sbagliata")));
    EXPECT_FALSE(m_ui->message(0).prompt.contains(QStringLiteral("pw-sbagliata-123")));
    EXPECT_FALSE(mrc::objDB->cn);
    EXPECT_TRUE(mrc::UtenteCollegato.isEmpty());
    EXPECT_FALSE(m_terminato);
    EXPECT_EQ(QDir(m_archivi).entryList(QDir::Files), cartella);
    if (!isPostgres()) {
        QFile f(m_file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == prima);
    } else {
        EXPECT_EQ(righeAccesso(), 0);
    }
}

// A company file that holds no database (emptied by a failed copy, or some other
// file): reported, never turned into a database, and no crash on the way.
TEST_P(StartupTest, CompanyFileThatIsNoDatabaseIsReportedAndLeftAsItIs) {
    if (isPostgres()) GTEST_SKIP() << "file companies only";
    scriviAzienda();
    cn->Close();
    const QByteArray contenuti[] = {QByteArray(), QByteArray("questo non e' un archivio\n").repeated(200)};
    for (const QByteArray& contenuto : contenuti) {
        SCOPED_TRACE(contenuto.size());
        m_ui->messages.clear();
        {
            QFile f(m_file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(contenuto);
        }
        // A file that is no database is refused as damaged: its recovery offered, not taken.
        if (!contenuto.isEmpty()) m_ui->answer(vbNo);
        frmMain w;
        ASSERT_NO_FATAL_FAILURE(avviaFermoPrimaDelLogin(w));
        if (contenuto.isEmpty()) {
            EXPECT_EQ(m_ui->message(0).prompt,
                      QStringLiteral("File di archivio ") + m_file + QStringLiteral(" non disponibile."));
        }
        EXPECT_FALSE(m_terminato);
        EXPECT_FALSE(mrc::objDB->cn);
        EXPECT_EQ(tool(w, "staBarraStato", "lblMessaggi")->Caption(), QStringLiteral("Pronto"));
        EXPECT_EQ(QDir(m_archivi).entryList(QDir::Files), QStringList{QFileInfo(m_file).fileName()});
        QFile f(m_file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == contenuto);
        mrc::ChiudiDatabase();
        mrc::RilasciaOggettiGlobali();
    }
}

// A database that holds no company (another program's file, or an empty server
// database): the failing read of the users is reported (file kind), the connection
// is closed and the program goes on without a company instead of stopping on the error.
TEST_P(StartupTest, DatabaseWithoutCompanyTablesIsReportedAndClosed) {
    scriviAzienda();
    cn->Execute(QStringLiteral("DROP TABLE [Tabella Utenti]"));
    if (!isPostgres()) cn->Close();
    Pilota pilota;
    pilota.poi(login(QStringLiteral("Supervisore"), QString())); // the login cannot even load
    frmMain w;
    avvia(w, pilota);
    EXPECT_FALSE(pilota.finito());
    EXPECT_FALSE(m_terminato);
    if (isPostgres()) {
        // The server opening answers False with no message of its own.
        EXPECT_TRUE(m_ui->messages.empty()) << messaggi(*m_ui).toStdString();
    } else {
        ASSERT_EQ(m_ui->messages.size(), 1u) << messaggi(*m_ui).toStdString();
        EXPECT_TRUE(m_ui->messages[0].prompt.startsWith(QStringLiteral("Errore non gestito. Codice: ")))
            << messaggi(*m_ui).toStdString();
        EXPECT_EQ(m_ui->messages[0].title, QStringLiteral("Ravo 7"));
    }
    EXPECT_FALSE(mrc::objDB->cn);
    EXPECT_TRUE(mrc::UtenteCollegato.isEmpty());
    EXPECT_EQ(tool(w, "staBarraStato", "lblMessaggi")->Caption(), QStringLiteral("Pronto"));
    EXPECT_EQ(tool(w, "staBarraStato", "lblAzienda")->Caption(), kCodice);
}

namespace startup_archivio {

// A session on the file that writes rows and dies with its log beside it.
RAVO_SECONDA_POSTAZIONE(StartupScriveEMuore) {
    cn->Execute(QStringLiteral("CREATE TABLE [Altrui] ([x] TEXT)"));
    for (int i = 0; i < 20; ++i) cn->Execute(QStringLiteral("INSERT INTO [Altrui] VALUES ('altrui')"));
    ::_exit(0);
}

using ravo::test::Immutabile;

QByteArray Contenuto(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace startup_archivio

// A company file with a zeroed index page, with another database's log beside it,
// read-only, cut to half or in a folder that cannot be read: one message naming the
// file (and the log) and what to do, before any alignment, connection or login; the
// file and the log stay as they were.
TEST_P(StartupTest, DamagedForeignLogOrReadOnlyFileStopsBeforeTheLogin) {
    using namespace startup_archivio;
    if (isPostgres()) GTEST_SKIP() << "file companies only";
    scriviAzienda();
    cn->Execute(QStringLiteral("CREATE TABLE [Righe] ([a] INTEGER PRIMARY KEY, [b] TEXT)"));
    cn->Execute(QStringLiteral("CREATE INDEX [RigheB] ON [Righe] ([b])"));
    cn->BeginTrans();
    for (int i = 0; i < 2000; ++i)
        cn->Execute(QStringLiteral("INSERT INTO [Righe] ([b]) VALUES (?)"), {Variant(QStringLiteral("riga %1").arg(i))});
    cn->CommitTrans();
    const qint64 radice = cn->Scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'RigheB'")).toLong();
    const qint64 pagina = cn->Scalar(QStringLiteral("PRAGMA page_size")).toLong();
    cn->Close();
    const QByteArray sano = Contenuto(m_file);
    const QString altro = m_archivi + QStringLiteral("/ALTRO.MDB");
    ASSERT_TRUE(QFile::copy(m_file, altro));
    {
        test::SecondaPostazione s(altro, "StartupScriveEMuore");
        s.Esito();
    }
    ASSERT_GT(QFileInfo(altro + QStringLiteral("-wal")).size(), 32);
    struct Caso {
        const char* nome;
        QString inizio;
    };
    const Caso casi[] = {
        {"damaged", QStringLiteral("L'archivio ") + m_file + QStringLiteral(" è danneggiato (il controllo ha trovato: ")},
        {"foreign log", QStringLiteral("Non è possibile stabilire se il file ") + m_file +
                            QStringLiteral("-wal accanto all'archivio ") + m_file},
        {"read-only", QStringLiteral("L'archivio ") + m_file + QStringLiteral(" è in sola lettura: il file ") + m_file +
                          QStringLiteral(" non consente la scrittura")},
        {"cut to half", QStringLiteral("L'archivio ") + m_file + QStringLiteral(" è danneggiato (il controllo ha trovato: ")},
        {"folder of mode 000", QStringLiteral("L'archivio ") + m_file + QStringLiteral(" non può essere letto: la cartella ") +
                                   m_archivi + QStringLiteral(" non consente la lettura")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        m_ui->messages.clear();
        QByteArray contenuto = sano;
        if (qstrcmp(c.nome, "damaged") == 0) contenuto.replace((radice - 1) * pagina, pagina, QByteArray(int(pagina), '\0'));
        if (qstrcmp(c.nome, "cut to half") == 0) contenuto = sano.left(sano.size() / 2 / pagina * pagina);
        {
            QFile f(m_file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(contenuto);
        }
        for (const char* s : {"-wal", "-shm"}) QFile::remove(m_file + QLatin1String(s));
        if (qstrcmp(c.nome, "foreign log") == 0) {
            ASSERT_TRUE(QFile::copy(altro + QStringLiteral("-wal"), m_file + QStringLiteral("-wal")));
        }
        if (qstrcmp(c.nome, "read-only") == 0 && !Immutabile(m_file, true)) {
            std::cout << "[  SKIPPED ] read-only case: this machine does not let a test make a file immutable\n";
            continue;
        }
        const QByteArray log = Contenuto(m_file + QStringLiteral("-wal"));
        // The recovery a damaged file is offered is not taken here.
        if (c.inizio.contains(QStringLiteral(" è danneggiato"))) m_ui->answer(vbNo);
        {
            // As a user meets the folder's mode, also when the tests run as root.
            const bool chiusa = qstrcmp(c.nome, "folder of mode 000") == 0;
            test::PermessiDiUnUtente utente;
            if (chiusa) {
                ASSERT_EQ(::chmod(QFile::encodeName(m_archivi).constData(), 0), 0);
            }
            frmMain w;
            avviaFermoPrimaDelLogin(w);
            if (chiusa) ::chmod(QFile::encodeName(m_archivi).constData(), 0700);
        }
        Immutabile(m_file, false);
        ASSERT_EQ(m_ui->messages.size(), 1u);
        EXPECT_TRUE(m_ui->messages[0].prompt.startsWith(c.inizio)) << m_ui->messages[0].prompt.toStdString();
        EXPECT_FALSE(mrc::objDB && mrc::objDB->cn);
        EXPECT_TRUE(mrc::UtenteCollegato.isEmpty());
        EXPECT_EQ(Contenuto(m_file).mid(100), contenuto.mid(100));
        EXPECT_EQ(Contenuto(m_file + QStringLiteral("-wal")), log);
        mrc::ChiudiDatabase();
        mrc::RilasciaOggettiGlobali();
    }
}

namespace startup_archivio {
// The maintenance window opened from the refusal: notes the file it was given and
// leaves a sound one in its place, as a recovery does.
class ManutenzioneFinta : public QDialog {
public:
    static inline QStringList archivi;
    static inline QByteArray sano;

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        QTimer::singleShot(0, this, [this] {
            const QString archivio = property("ArchivioRifiutato").toString();
            archivi << archivio;
            QFile f(archivio);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(sano);
            accept();
        });
    }
};
} // namespace startup_archivio

// A company refused at the opening as damaged: the refusal names the copies beside it
// (the maintenance's .BAK, the internal copy of "Gestione copie") and how to put one
// back, or says there is none, and offers the recovery of that very file. No: nothing
// else happens. Yes: the maintenance window works on that file, then the opening is
// made again and reaches the login.
TEST_P(StartupTest, ArchivioDanneggiatoOffreIlRecuperoDiQuelFile) {
    using namespace startup_archivio;
    if (isPostgres()) GTEST_SKIP() << "file companies only";
    scriviAzienda();
    cn->Execute(QStringLiteral("CREATE TABLE [Righe] ([a] INTEGER PRIMARY KEY, [b] TEXT)"));
    cn->Execute(QStringLiteral("CREATE INDEX [RigheB] ON [Righe] ([b])"));
    cn->BeginTrans();
    for (int i = 0; i < 2000; ++i)
        cn->Execute(QStringLiteral("INSERT INTO [Righe] ([b]) VALUES (?)"), {Variant(QStringLiteral("riga %1").arg(i))});
    cn->CommitTrans();
    const qint64 radice = cn->Scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'RigheB'")).toLong();
    const qint64 pagina = cn->Scalar(QStringLiteral("PRAGMA page_size")).toLong();
    cn->Close();
    ManutenzioneFinta::sano = Contenuto(m_file);
    QByteArray guasto = ManutenzioneFinta::sano;
    guasto.replace((radice - 1) * pagina, pagina, QByteArray(int(pagina), '\0'));
    const QString bak = m_archivi + QLatin1Char('/') + QFileInfo(m_file).completeBaseName() + QStringLiteral(".BAK");
    const QString nessuna = QStringLiteral("Accanto all'archivio non c'è una copia di sicurezza (.BAK) né una copia "
                                           "interna di \"Gestione copie\"");
    const QString offerta = QStringLiteral("Aprire ora \"Manutenzione archivi\" per eseguire \"Recupera e compatta "
                                           "archivi\" su questo archivio?");
    for (const bool conCopia : {true, false}) {
        SCOPED_TRACE(conCopia ? "with a .BAK" : "with no copy");
        QFile::remove(bak);
        if (conCopia) {
            ASSERT_TRUE(QFile::copy(m_file, bak));
        }
        for (const MsgBoxResult risposta : {vbNo, vbYes}) {
            SCOPED_TRACE(risposta == vbYes ? "recovered" : "left");
            {
                QFile f(m_file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(guasto);
            }
            for (const char* s : {"-wal", "-shm"}) QFile::remove(m_file + QLatin1String(s));
            m_ui->messages.clear();
            ManutenzioneFinta::archivi.clear();
            m_ui->answer(risposta);
            {
                frmMain w;
                // In place of the program's own window, registered with the main window.
                FormRegistry::Register(QStringLiteral("frmManutenzioneArchivi"), [] { return new ManutenzioneFinta; });
                Pilota pilota;
                pilota.poi(login(QStringLiteral("Supervisore"), QString()));
                avvia(w, pilota);
                ASSERT_GE(m_ui->messages.size(), 1u);
                const QString testo = m_ui->messages[0].prompt;
                EXPECT_TRUE(testo.startsWith(QStringLiteral("L'archivio ") + m_file +
                                             QStringLiteral(" è danneggiato (il controllo ha trovato: ")))
                    << testo.toStdString();
                EXPECT_TRUE(testo.endsWith(offerta)) << testo.toStdString();
                EXPECT_EQ(testo.contains(nessuna), !conCopia) << testo.toStdString();
                EXPECT_EQ(testo.contains(QStringLiteral("la copia di sicurezza della manutenzione ") + bak), conCopia)
                    << testo.toStdString();
                if (risposta == vbNo) {
                    EXPECT_EQ(m_ui->messages.size(), 1u) << messaggi(*m_ui).toStdString();
                    EXPECT_TRUE(ManutenzioneFinta::archivi.isEmpty());
                    EXPECT_FALSE(mrc::objDB && mrc::objDB->cn);
                    EXPECT_EQ(Contenuto(m_file).mid(100), guasto.mid(100));
                } else {
                    EXPECT_EQ(ManutenzioneFinta::archivi, QStringList{m_file});
                    EXPECT_TRUE(pilota.finito()) << "the login after the recovery";
                    EXPECT_TRUE(mrc::objDB && mrc::objDB->cn) << messaggi(*m_ui).toStdString();
                }
            }
            mrc::ChiudiDatabase();
            mrc::RilasciaOggettiGlobali();
        }
    }
}

RAVO_BOTH_KINDS(StartupTest);
