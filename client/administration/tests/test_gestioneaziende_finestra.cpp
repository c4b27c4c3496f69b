// The company window: the list of the parameter files, the creation of a file
// company from a model (a consistent copy, its password, the parameter file), the
// change and the deletion, and the closing rule. The openings of the program are
// replaced by the test's own.
#include "AltroProgramma.h"
#include "client/administration/frmGestioneAziende.h"
#include "core/FileTesto.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "CartellaAziende.h"
#include "PermessiDiUnUtente.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/MainFrame.h"
#include "core/clsDB.h"
#include "core/clsUtenti.h"
#include "db/Connection.h"
#include "db/sqlite/FilePassword.h"
#include "db/sqlite/RegistroLog.h"
#include "inputs/GroupBox.h"
#include "jetmaint/clsMurvex.h"
#include "jetmaint/modMurvex.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
namespace mrc = ravo::client::modRavoClient;
namespace mcr = ravo::client::modComuniRavo;

namespace {

class GestioneAziende : public test::CartellaAziende {
protected:
    QStringList aperture;

    void SetUp() override {
        mrc::AzzeraValoriAzienda();
        CartellaAziende::SetUp();
        if (HasFatalFailure()) return;
        mrc::objDB = std::make_shared<clsDB>();
        frmGestioneAziende::aperture = {
            [] {
                return mcr::ParametriAziendaAttiva(mrc::CodiceAziendaAttiva, mrc::PathArchiviComuni, mrc::ArchivioAzienda,
                                                   mrc::PathArchiviAzienda, mrc::NodoID, mrc::TipoDatabase,
                                                   mrc::UserDatabase, mrc::PasswordDatabase, mrc::NomeServer,
                                                   mrc::NomeDatabase);
            },
            [this](QWidget*) {
                aperture << QStringLiteral("jet ") + QFileInfo(mrc::ArchivioAzienda).fileName();
                return mrc::objDB->ConnettiDatabaseJet(Variant(mrc::ArchivioAzienda), Variant(mrc::PasswordDatabase), true);
            },
            [this] {
                aperture << QStringLiteral("server ") + mrc::NomeDatabase;
                return true;
            },
            [this] { aperture << QStringLiteral("termina"); },
            [] { return false; },
        };
        frmGestioneAziende::RiapriGestione = [this] { aperture << QStringLiteral("riapri"); };
    }
    void TearDown() override {
        if (mrc::objDB) mrc::objDB->DisconnettiDatabase();
        mrc::objDB.reset();
        mrc::AzzeraValoriAzienda();
        frmGestioneAziende::aperture = {};
        frmGestioneAziende::SuFileSystemDiRete = murvex::SuFileSystemDiRete;
    }
    static QStringList righe(const frmGestioneAziende& w) {
        QStringList out;
        for (int r = 1; r < w.grdAziende->Rows(); ++r)
            out << w.grdAziende->TextMatrix(r, 0) + QLatin1Char('|') + w.grdAziende->TextMatrix(r, 1);
        return out;
    }
    void creazione(frmGestioneAziende& w, const QString& codice, const QString& modello, const QString& password) {
        w.NuovaAzienda();
        w.txtCodAzienda->setText(codice);
        w.txtArchiviSpecifici->setText(archivi);
        w.txtAzModello->setText(modello);
        w.txtPasswordDB->setText(password);
    }
    static void seleziona(frmGestioneAziende& w, const QString& codice) {
        for (int r = 1; r < w.grdAziende->Rows(); ++r)
            if (w.grdAziende->TextMatrix(r, 0) == codice) w.grdAziende->Select(r, 0, r, 1);
    }
};

TEST_F(GestioneAziende, ElencoDeiFileParametri) {
    database(QStringLiteral("AAA"), QStringLiteral("ALFA SRL"));
    database(QStringLiteral("BBB"), QString(), QStringLiteral("segreta"));
    parametri(QStringLiteral("AAA"), archivi, QStringLiteral("0"));
    parametri(QStringLiteral("BBB"), archivi, QStringLiteral("0"), QStringLiteral("segreta"));
    parametri(QStringLiteral("CCC"), archivi, QStringLiteral("0"));
    parametri(QStringLiteral("DDD"), home.filePath(QStringLiteral("manca")), QStringLiteral("0"));
    parametri(QStringLiteral("FFF"), archivi, QStringLiteral("7"));
    parametri(QStringLiteral("GGG"), QString(), QStringLiteral("1"), QString(), QStringLiteral("ravo_ggg"));
    QFile vuoto(home.filePath(QStringLiteral("D_AZI/ab.ini")));
    ASSERT_TRUE(vuoto.open(QIODevice::WriteOnly));
    vuoto.close();
    mrc::CodiceAziendaAttiva = QStringLiteral("bbb");

    frmGestioneAziende w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Aziende"));
    EXPECT_EQ(righe(w), (QStringList{QStringLiteral("AAA|ALFA SRL"), QStringLiteral("BBB|Azienda non installata"),
                                     QStringLiteral("CCC|Archivi assenti o non disponibili"),
                                     QStringLiteral("DDD|Path azienda non disponibile"),
                                     QStringLiteral("GGG|Azienda su database SQL Server")}));
    // In the order of the folder listing (by name).
    EXPECT_EQ(messaggi(), (QStringList{
                              QStringLiteral("Impossibile trovare o accedere al file archivi: ") + archivi +
                                  QStringLiteral("/CCCARCHI.MDB\r\n\r\nL'archivio dell'azienda CCC non esiste. Si "
                                                 "desidera eliminare la registrazione dell'azienda?"),
                              QStringLiteral("Impossibile trovare o accedere alla directory: ") +
                                  home.filePath(QStringLiteral("manca")),
                              QStringLiteral("Attenzione - il file ") + home.filePath(QStringLiteral("D_AZI/ab.ini")) +
                                  QStringLiteral(" non e' valido")}));
    EXPECT_EQ(w.GetIndiceAziendaSelezionata(), 2);
    EXPECT_FALSE(w.fraDatiAzienda->isEnabled());

    // Open the selected company: the active company becomes BBB, opened with its password.
    ui.messages.clear();
    w.Ok();
    EXPECT_EQ(aperture, QStringList{QStringLiteral("jet BBBARCHI.MDB")});
    EXPECT_EQ(mrc::CodiceAziendaAttiva, QStringLiteral("BBB"));
    EXPECT_EQ(mrc::PasswordDatabase, QStringLiteral("segreta"));
    EXPECT_TRUE(mrc::objDB->cn && mrc::objDB->cn->IsOpen());
    EXPECT_EQ(FileTesto::LeggiRighe(home.filePath(QStringLiteral("Aziatti.ini"))).value(1), QStringLiteral("BBB"));
}

// A registration whose archive is gone (a deletion stopped half-way, a file removed
// by hand): the list says so and offers to delete it; Yes removes it and its row,
// No (the default) keeps the row.
TEST_F(GestioneAziende, RegistrazioneSenzaArchivioOffertaInEliminazione) {
    database(QStringLiteral("AAA"), QStringLiteral("ALFA SRL"));
    parametri(QStringLiteral("AAA"), archivi, QStringLiteral("0"));
    parametri(QStringLiteral("CCC"), archivi, QStringLiteral("0"));
    parametri(QStringLiteral("EEE"), archivi, QStringLiteral("0"));
    ui.answer(vbYes);
    frmGestioneAziende w;
    EXPECT_EQ(righe(w), (QStringList{QStringLiteral("AAA|ALFA SRL"), QStringLiteral("EEE|Archivi assenti o non disponibili")}));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages.at(0).prompt.endsWith(QStringLiteral("Si desidera eliminare la registrazione dell'azienda?")));
    EXPECT_TRUE(ui.messages.at(1).prompt.contains(QStringLiteral("/EEEARCHI.MDB")));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("D_AZI/CCCPARAM.INI"))));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("D_AZI/EEEPARAM.INI"))));
}

// The window opened while a company is open: it asks of every company file whether
// it is there, the open one's too, and the program's connection keeps its lock on
// it, so what it writes afterwards reaches the file that other programs read.
TEST_F(GestioneAziende, FinestraConLAziendaApertaTieneIlLock) {
    const QString f = database(QStringLiteral("APE"), QStringLiteral("APERTA SRL"));
    database(QStringLiteral("ALT"), QStringLiteral("ALTRA SRL"));
    parametri(QStringLiteral("APE"), archivi, QStringLiteral("0"));
    parametri(QStringLiteral("ALT"), archivi, QStringLiteral("0"));
    mrc::CodiceAziendaAttiva = QStringLiteral("APE");
    mrc::ArchivioAzienda = f;
    ASSERT_TRUE(mrc::objDB->ConnettiDatabaseJet(Variant(f), Variant(QString()), true));
    EXPECT_EQ(test::ScrittureVisteDaAltri(mrc::objDB->cn, f,
                                          [&] {
                                              frmGestioneAziende w;
                                              EXPECT_EQ(righe(w), (QStringList{QStringLiteral("ALT|ALTRA SRL"),
                                                                               QStringLiteral("APE|APERTA SRL")}));
                                          }),
              "");
    EXPECT_TRUE(test::LockDelProcesso(f));
}

// The company the program has open, after its writes: listed by its name, with no
// message, whatever the record of its log says (its log is the one this program
// writes); the same once the record cannot be read.
TEST_F(GestioneAziende, AziendaApertaElencataDopoUnaScrittura) {
    const QString f = database(QStringLiteral("APE"), QStringLiteral("APERTA SRL"));
    parametri(QStringLiteral("APE"), archivi, QStringLiteral("0"));
    mrc::CodiceAziendaAttiva = QStringLiteral("APE");
    mrc::ArchivioAzienda = f;
    ASSERT_TRUE(mrc::objDB->ConnettiDatabaseJet(Variant(f), Variant(QString()), true));
    for (const bool registroIlleggibile : {false, true}) {
        SCOPED_TRACE(registroIlleggibile);
        mrc::objDB->cn->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Ragione Sociale] = ?"),
                                {Variant(QStringLiteral("APERTA E SCRITTA SRL"))});
        if (registroIlleggibile) {
            QFile r(db::registrolog::FileRegistro(f));
            ASSERT_TRUE(r.open(QIODevice::WriteOnly | QIODevice::Truncate));
            r.write("illeggibile\n");
        }
        ui.messages.clear();
        frmGestioneAziende w;
        EXPECT_EQ(righe(w), QStringList{QStringLiteral("APE|APERTA E SCRITTA SRL")});
        EXPECT_EQ(messaggi(), QStringList());
    }
}

// A company file the program cannot write (mode 444, as a user meets it): the list
// reads its name as the file is on disk and leaves nothing beside it (a read-only
// connection would leave its log and index there); its opening says why it is refused.
TEST_F(GestioneAziende, ElencoConUnArchivioInSolaLettura) {
    const QString f = database(QStringLiteral("AAA"), QStringLiteral("ALFA SRL"));
    parametri(QStringLiteral("AAA"), archivi, QStringLiteral("0"));
    const auto accanto = [&] { return QDir(archivi).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(); };
    const std::string prima = accanto();
    ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0444), 0);
    {
        test::PermessiDiUnUtente utente;
        frmGestioneAziende w;
        EXPECT_EQ(righe(w), QStringList{QStringLiteral("AAA|ALFA SRL")});
    }
    ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0600), 0);
    EXPECT_EQ(accanto(), prima);
    EXPECT_EQ(messaggi(), QStringList());
}

TEST_F(GestioneAziende, NessunaAziendaEChiusura) {
    frmGestioneAziende w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Ok();
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Devi selezionare un'azienda.")});
    ui.messages.clear();
    ui.answer(vbNo);
    w.close();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Attenzione per il corretto funzionamento")));
    EXPECT_TRUE(w.grab().save(QDir::temp().filePath(QStringLiteral("frmGestioneAziende.png"))));
    ui.answer(vbYes);
    w.close();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(GestioneAziende, CreazioneDaModelloConPassword) {
    const QString modello = database(QStringLiteral("MOD"), QStringLiteral("MODELLO SPA"), QStringLiteral("pm"));
    frmGestioneAziende w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.NuovaAzienda();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Creazione nuova azienda"));
    EXPECT_FALSE(w.fraAziende->isVisible());
    EXPECT_TRUE(w.grab().save(QDir::temp().filePath(QStringLiteral("frmGestioneAziende-nuova.png"))));
    w.txtCodAzienda->setText(QStringLiteral("AB"));
    w.txtAzModello->setText(modello);
    w.Ok();
    EXPECT_EQ(messaggi(), (QStringList{QStringLiteral("Il codice azienda deve essere composto da 3 caratteri.")}));

    // The model's password is asked: cancelled, nothing is registered and the window keeps its data.
    ui.messages.clear();
    w.txtCodAzienda->setText(QStringLiteral("NUO"));
    w.txtPasswordDB->setText(QStringLiteral("nuova"));
    ui.answer(vbYes);
    w.Ok();
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("D_AZI/NUOPARAM.INI"))));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Creazione nuova azienda"));
    EXPECT_EQ(w.txtCodAzienda->text(), QStringLiteral("NUO"));
    EXPECT_TRUE(aperture.isEmpty());

    // Given, the copy gets the typed password and the company is opened.
    ui.messages.clear();
    ui.answer(vbYes);
    ui.answerPassword(PasswordPromptAnswer::Ok, QStringLiteral("pm"));
    w.Ok();
    const QString nuovo = archivi + QStringLiteral("/NUOARCHI.MDB");
    ASSERT_TRUE(QFile::exists(nuovo)) << messaggi().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("D_AZI/NUOPARAM.INI"))));
    EXPECT_EQ(aperture, QStringList{QStringLiteral("jet NUOARCHI.MDB")});
    EXPECT_EQ(mrc::PasswordDatabase, QStringLiteral("nuova"));
    const db::ConnectionPtr c = db::Connection::OpenFile(nuovo, QStringLiteral("nuova"));
    EXPECT_EQ(vb::AsText(c->Scalar(QStringLiteral("SELECT [Ragione Sociale] FROM [Tabella Azienda]"))),
              QStringLiteral("MODELLO SPA"));
    c->Close();
    EXPECT_EQ(w.result(), int(QDialog::Accepted));

    // The same code again: refused before anything else.
    frmGestioneAziende w2;
    w2.NuovaAzienda();
    w2.txtCodAzienda->setText(QStringLiteral("NUO"));
    ui.messages.clear();
    w2.Ok();
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Azienda NUO gia' codificata")});
}

TEST_F(GestioneAziende, CopiaDiUnArchivioAperto) {
    const QString modello = database(QStringLiteral("MOD"), QStringLiteral("MODELLO SPA"));
    // Rows committed by a connection that stays open live in the write-ahead log.
    const db::ConnectionPtr aperta = db::Connection::OpenFile(modello);
    aperta->Execute(QStringLiteral("CREATE TABLE [Nuova] ([x] INTEGER)"));
    for (int i = 0; i < 50; ++i) aperta->Execute(QStringLiteral("INSERT INTO [Nuova] VALUES (?)"), {Variant(i)});
    const QString copia = archivi + QStringLiteral("/COPIA.MDB");
    ASSERT_TRUE(murvex::CopiaArchivio(modello, QString(), copia));
    const db::ConnectionPtr c = db::Connection::OpenFile(copia);
    EXPECT_EQ(vb::CLng(c->Scalar(QStringLiteral("SELECT count(*) FROM [Nuova]"))), 50);
    c->Close();
    aperta->Close();
    EXPECT_EQ(QFile::permissions(copia) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // A missing source copies nothing and leaves nothing behind.
    EXPECT_FALSE(murvex::CopiaArchivio(archivi + QStringLiteral("/MANCA.MDB"), QString(), archivi + QStringLiteral("/X.MDB")));
    EXPECT_EQ(QDir(archivi).entryList(QDir::Files | QDir::Hidden).size(), 2 + (QFile::exists(modello + "-wal") ? 1 : 0) +
                                                                             (QFile::exists(modello + "-shm") ? 1 : 0));
}

TEST_F(GestioneAziende, EliminazioneEModifica) {
    const QString tenuto = database(QStringLiteral("TEN"), QStringLiteral("TENUTA"));
    const QString libero = database(QStringLiteral("LIB"), QStringLiteral("LIBERA"));
    parametri(QStringLiteral("TEN"), archivi, QStringLiteral("0"));
    parametri(QStringLiteral("LIB"), archivi, QStringLiteral("0"));
    parametri(QStringLiteral("SRV"), QString(), QStringLiteral("1"), QString(), QStringLiteral("ravo_srv"));
    mrc::CodiceAziendaAttiva = QStringLiteral("LIB");
    const db::ConnectionPtr altro = db::Connection::OpenFile(tenuto);
    altro->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Note] = 'in uso'"));

    frmGestioneAziende w;
    // The active company is neither deleted nor changed.
    seleziona(w, QStringLiteral("LIB"));
    w.AnnullaAzienda();
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Impossibile eliminare l'azienda attiva!")});

    // A file held by another program stays, with its log; the parameter file goes.
    ui.messages.clear();
    seleziona(w, QStringLiteral("TEN"));
    ui.answer(vbYes);
    ui.answer(vbYes);
    w.AnnullaAzienda();
    EXPECT_TRUE(QFile::exists(tenuto));
    EXPECT_TRUE(QFile::exists(tenuto + QStringLiteral("-wal")));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("D_AZI/TENPARAM.INI"))));
    EXPECT_EQ(messaggi().last(), QStringLiteral("Archivio ") + tenuto + QStringLiteral(" in uso: non eliminato."));
    altro->Close();

    // A server company: only its parameter file.
    seleziona(w, QStringLiteral("SRV"));
    ui.answer(vbYes);
    ui.answer(vbYes);
    w.AnnullaAzienda();
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("D_AZI/SRVPARAM.INI"))));
    EXPECT_EQ(righe(w), QStringList{QStringLiteral("LIB|LIBERA")});

    // Changing the active company only shows it.
    seleziona(w, QStringLiteral("LIB"));
    ui.messages.clear();
    w.ApriAzienda();
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Impossibile modificare l'azienda attiva.")});
    EXPECT_FALSE(w.acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuOk"))->Enabled());
    EXPECT_TRUE(w.txtPasswordDB->isReadOnly());
}

TEST_F(GestioneAziende, ModificaConFileMancante) {
    parametri(QStringLiteral("MAN"), archivi, QStringLiteral("0"), QStringLiteral("vecchia"));
    database(QStringLiteral("PRE"), QStringLiteral("PRESENTE"), QStringLiteral("vecchia"));
    parametri(QStringLiteral("PRE"), archivi, QStringLiteral("0"), QStringLiteral("vecchia"));
    {
        frmGestioneAziende w;
        ui.messages.clear();
        seleziona(w, QStringLiteral("MAN"));
        w.ApriAzienda();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Visualizza/Modifica dati azienda"));
        EXPECT_EQ(w.txtPasswordDB->text(), QStringLiteral("vecchia"));
        w.txtNodoID->setText(QStringLiteral("ALTRO"));
        ui.answer(vbNo);
        w.Ok();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Impossibile trovare il file ")));
        EXPECT_EQ(FileTesto::LeggiRighe(home.filePath(QStringLiteral("D_AZI/MANPARAM.INI"))).value(5), QStringLiteral("NODO"));
    }
    {
        frmGestioneAziende w;
        seleziona(w, QStringLiteral("MAN"));
        w.ApriAzienda();
        w.txtNodoID->setText(QStringLiteral("ALTRO"));
        ui.answer(vbYes);
        w.Ok();
        EXPECT_EQ(FileTesto::LeggiRighe(home.filePath(QStringLiteral("D_AZI/MANPARAM.INI"))).value(5), QStringLiteral("ALTRO"));
    }
    {
        // A new password on a free file is set and stored.
        frmGestioneAziende w;
        seleziona(w, QStringLiteral("PRE"));
        w.ApriAzienda();
        w.txtPasswordDB->setText(QStringLiteral("nuova"));
        w.Ok();
        const db::ConnectionPtr c = db::Connection::OpenFile(archivi + QStringLiteral("/PREARCHI.MDB"), QStringLiteral("nuova"));
        c->Close();
        QString codice, comuni, archivio, cartella, tipo, utente, password, server, nome;
        Variant nodo;
        mcr::StoreAziendaAttiva(Variant(QStringLiteral("PRE")));
        ASSERT_EQ(mcr::ParametriAziendaAttiva(codice, comuni, archivio, cartella, nodo, tipo, utente, password, server, nome), -1);
        EXPECT_EQ(password, QStringLiteral("nuova"));
    }
}

// A password change that fails (another workstation holds the file in a write)
// leaves the file and the parameter file with the old password.
TEST_F(GestioneAziende, CambioPasswordFallitoTieneLaVecchia) {
    database(QStringLiteral("PRE"), QStringLiteral("PRESENTE"), QStringLiteral("vecchia"));
    parametri(QStringLiteral("PRE"), archivi, QStringLiteral("0"), QStringLiteral("vecchia"));
    const QString file = archivi + QStringLiteral("/PREARCHI.MDB");
    const db::ConnectionPtr altra = db::Connection::OpenFile(file, QStringLiteral("vecchia"));
    altra->BeginTrans();
    altra->Execute(QStringLiteral("CREATE TABLE [Occupata] ([x] INTEGER)"));
    {
        frmGestioneAziende w;
        seleziona(w, QStringLiteral("PRE"));
        w.ApriAzienda();
        ASSERT_EQ(w.txtPasswordDB->text(), QStringLiteral("vecchia"));
        w.txtPasswordDB->setText(QStringLiteral("nuova"));
        ui.messages.clear();
        w.Ok();
        EXPECT_FALSE(ui.messages.empty()) << "the failure is told";
    }
    altra->RollbackTrans();
    altra->Close();
    EXPECT_NO_THROW(db::Connection::OpenFile(file, QStringLiteral("vecchia"))->Close());
    EXPECT_ANY_THROW(db::Connection::OpenFile(file, QStringLiteral("nuova"))->Close());
    QString codice, comuni, archivio, cartella, tipo, utente, password, server, nome;
    Variant nodo;
    mcr::StoreAziendaAttiva(Variant(QStringLiteral("PRE")));
    ASSERT_EQ(mcr::ParametriAziendaAttiva(codice, comuni, archivio, cartella, nodo, tipo, utente, password, server, nome), -1);
    EXPECT_EQ(password, QStringLiteral("vecchia"));
}

// An archive already at the target is registered as it is: with another password the
// right one must be given (a wrong one is refused, Annulla gives up the creation);
// it is aligned and offered the standard tables only on a local file system.
TEST_F(GestioneAziende, CreazioneSuArchivioEsistente) {
    prototipoSenzaTabelle();
    for (const bool rete : {false, true}) {
        SCOPED_TRACE(rete ? "rete" : "locale");
        const QString codice = rete ? QStringLiteral("RET") : QStringLiteral("LOC");
        const QString target = database(codice, QStringLiteral("ESISTENTE"), QStringLiteral("vera"));
        {
            const db::ConnectionPtr c = db::Connection::OpenFile(target, QStringLiteral("vera"));
            c->Execute(QStringLiteral("DROP TABLE [Contropartite]"));
            c->Close();
        }
        QStringList reti;
        frmGestioneAziende::SuFileSystemDiRete = [&reti, rete](const QString& p) {
            reti << QFileInfo(p).fileName();
            return rete;
        };
        mrc::ArchivioAzienda = QStringLiteral("/attiva/ATTARCHI.MDB");
        mrc::PasswordDatabase = QStringLiteral("attiva");
        aperture.clear();
        const QByteArray prima = [&] {
            QFile f(target);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();

        frmGestioneAziende w;
        creazione(w, codice, QString(), QStringLiteral("errata"));
        ui.messages.clear();
        ui.passwordPrompts.clear();
        ui.answer(vbYes);
        ui.answerPassword(PasswordPromptAnswer::Ok, QStringLiteral("ancora errata"));
        ui.answerPassword(PasswordPromptAnswer::Annulla);
        w.Ok();
        ASSERT_EQ(messaggi().size(), 3);
        EXPECT_EQ(messaggi()[1], QStringLiteral("Attenzione l'archivio azienda ") + codice +
                                     QStringLiteral("ARCHI.MDB è già esistente, ma ha una password diversa da quella immessa.\r\n"
                                                    "E' necessario immettere la password di amministrazione del database corretta."));
        EXPECT_EQ(messaggi()[2], QStringLiteral("Password non valida."));
        EXPECT_EQ(ui.passwordPrompts.size(), 2u);
        // Given up: nothing registered, nothing opened, the window keeps its data.
        EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("D_AZI/") + codice + QStringLiteral("PARAM.INI"))));
        EXPECT_TRUE(aperture.isEmpty());
        EXPECT_EQ(w.windowTitle(), frmGestioneAziende::kCaptionCreazione);
        EXPECT_EQ(w.txtCodAzienda->text(), codice);
        EXPECT_EQ(w.txtPasswordDB->text(), QStringLiteral("errata"));
        EXPECT_EQ(mrc::ArchivioAzienda, QStringLiteral("/attiva/ATTARCHI.MDB"));
        EXPECT_EQ(mrc::PasswordDatabase, QStringLiteral("attiva"));
        EXPECT_FALSE(haTabella(target, QStringLiteral("vera"), QStringLiteral("Contropartite")));

        // The right password: the file is registered, never copied over.
        QStringList detti;
        {
            ScriptedUserInterface u;
            u.answer(vbYes);
            for (int i = 0; i < 6; ++i) u.answer(vbNo); // the report, the standard tables
            u.answerPassword(PasswordPromptAnswer::Ok, QStringLiteral("vera"));
            w.Ok();
            for (const auto& m : u.messages) detti << m.prompt;
        }
        setUserInterface(&ui);
        EXPECT_EQ(w.txtPasswordDB->text(), QStringLiteral("vera"));
        EXPECT_TRUE(detti.contains(QStringLiteral("L'archivio azienda ") + target +
                                        QStringLiteral(" è già esistente,\r\nAggiornato il riferimento ad esso.\r\n\r\n"
                                                       "(Cancellare il file manualmente per forzarne la ricreazione)")));
        EXPECT_EQ(detti.contains(kOfferta), !rete);
        EXPECT_EQ(haTabella(target, QStringLiteral("vera"), QStringLiteral("Contropartite")), !rete);
        EXPECT_TRUE(reti.contains(codice + QStringLiteral("ARCHI.MDB")));
        const db::ConnectionPtr c = db::Connection::OpenFile(target, QStringLiteral("vera"));
        EXPECT_EQ(vb::AsText(c->Scalar(QStringLiteral("SELECT [Ragione Sociale] FROM [Tabella Azienda]"))),
                  QStringLiteral("ESISTENTE"));
        c->Close();
        if (rete) {
            QFile f(target);
            f.open(QIODevice::ReadOnly);
            EXPECT_EQ(f.readAll(), prima) << "an archive on a network file system is left as it is";
        }
        EXPECT_EQ(aperture, QStringList{QStringLiteral("jet ") + codice + QStringLiteral("ARCHI.MDB")});
        EXPECT_EQ(mrc::PasswordDatabase, QStringLiteral("vera"));
        mrc::objDB->DisconnettiDatabase();
    }
}

// A copy of the prototype is never aligned and never offered the standard tables;
// a copy of another model is aligned (a table the model lacks comes from the
// prototype) and offered them when its chart and causals are empty.
TEST_F(GestioneAziende, AllineamentoSoloDeiModelli) {
    prototipoSenzaTabelle();
    const QString modello = database(QStringLiteral("MOD"), QStringLiteral("MODELLO"));
    {
        const db::ConnectionPtr c = db::Connection::OpenFile(modello);
        c->Execute(QStringLiteral("DROP TABLE [Contropartite]"));
        c->Close();
    }
    const QString prototipo = home.filePath(QStringLiteral("Ravo.mdb"));
    struct Caso {
        const char* codice;
        QString modello;
        bool allineata;
    };
    const Caso casi[] = {{"PRO", prototipo, false}, {"VUO", QString(), false}, {"ALT", modello, true}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice);
        const QString codice = QString::fromLatin1(k.codice);
        frmGestioneAziende w;
        creazione(w, codice, k.modello, QString());
        QStringList detti;
        {
            // A box of its own per case: No to every question after the confirmation
            // (the alignment's report, the standard tables), none left for the next.
            ScriptedUserInterface u;
            u.answer(vbYes);
            for (int i = 0; i < 4; ++i) u.answer(vbNo);
            // A new archive from the prototype has no users: its Supervisore's password.
            if (!k.allineata) {
                u.answerPassword(PasswordPromptAnswer::Ok, QStringLiteral("capo"));
                u.answerPassword(PasswordPromptAnswer::Ok, QStringLiteral("capo"));
            }
            w.Ok();
            for (const auto& m : u.messages) detti << m.prompt;
            EXPECT_EQ(u.passwordPrompts.size(), k.allineata ? 0u : 2u);
        }
        setUserInterface(&ui);
        const QString nuovo = archivi + QLatin1Char('/') + codice + QStringLiteral("ARCHI.MDB");
        ASSERT_TRUE(QFile::exists(nuovo)) << detti.join(QLatin1Char('\n')).toStdString();
        if (!k.allineata) {
            clsUtenti utenti;
            utenti.cn = db::Connection::OpenFile(nuovo);
            EXPECT_TRUE(utenti.Verifica_Password(Variant(QStringLiteral("Supervisore")), Variant(QStringLiteral("capo"))));
            EXPECT_FALSE(utenti.Verifica_Password(Variant(QStringLiteral("Supervisore")), Variant(QString())));
            utenti.cn->Close();
        }
        EXPECT_EQ(detti.contains(kOfferta), k.allineata);
        EXPECT_TRUE(haTabella(nuovo, QString(), QStringLiteral("Contropartite")));
        // Recorded as aligned, so the opening does not align it again.
        EXPECT_FALSE(clsMurvex::GetKeyIni(clsMurvex::FileConvers(), nuovo).isEmpty());
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
        mrc::objDB->DisconnettiDatabase();
    }
}

// The Supervisore's password of a new company is asked before anything is
// written: two that differ are asked again, an empty one is refused, Annulla
// creates nothing.
TEST_F(GestioneAziende, PasswordDelSupervisoreChiestaPrimaDiCreare) {
    frmGestioneAziende w;
    creazione(w, QStringLiteral("SUP"), QString(), QString());
    ui.messages.clear();
    ui.answer(vbYes);
    ui.answerPassword(PasswordPromptAnswer::Ok, QStringLiteral("uno"));
    ui.answerPassword(PasswordPromptAnswer::Ok, QStringLiteral("due"));
    ui.answerPassword(PasswordPromptAnswer::Ok, QString());
    ui.answerPassword(PasswordPromptAnswer::Annulla);
    w.Ok();
    EXPECT_EQ(messaggi(), (QStringList{QStringLiteral("Confermi i dati di creazione?"),
                                       QStringLiteral("Le due password non coincidono."),
                                       QStringLiteral("La password del Supervisore non può essere vuota.")}));
    EXPECT_EQ(ui.passwordPrompts.size(), 4u);
    EXPECT_FALSE(QFile::exists(archivi + QStringLiteral("/SUPARCHI.MDB")));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("D_AZI/SUPPARAM.INI"))));
    EXPECT_TRUE(aperture.isEmpty());
    EXPECT_EQ(w.windowTitle(), frmGestioneAziende::kCaptionCreazione);
}

// A model another program holds exclusively cannot be copied: the creation stops
// before anything is registered and the window keeps its data.
TEST_F(GestioneAziende, ModelloBloccato) {
    const QString modello = database(QStringLiteral("MOD"), QStringLiteral("MODELLO"));
    const db::ConnectionPtr blocco = db::Connection::OpenFile(modello);
    blocco->Execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    blocco->Execute(QStringLiteral("BEGIN EXCLUSIVE"));
    blocco->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Note] = 'bloccato'"));
    blocco->Execute(QStringLiteral("COMMIT"));
    mrc::ArchivioAzienda = QStringLiteral("/attiva/ATTARCHI.MDB");
    mrc::PasswordDatabase = QStringLiteral("attiva");

    frmGestioneAziende w;
    creazione(w, QStringLiteral("BLO"), modello, QStringLiteral("nuova"));
    ui.messages.clear();
    ui.answer(vbYes);
    w.Ok();
    EXPECT_TRUE(messaggi().contains(QStringLiteral("Errore. File non copiato."))) << messaggi().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFile::exists(archivi + QStringLiteral("/BLOARCHI.MDB")));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("D_AZI/BLOPARAM.INI"))));
    EXPECT_TRUE(aperture.isEmpty());
    EXPECT_EQ(w.windowTitle(), frmGestioneAziende::kCaptionCreazione);
    EXPECT_EQ(w.txtCodAzienda->text(), QStringLiteral("BLO"));
    EXPECT_EQ(mrc::ArchivioAzienda, QStringLiteral("/attiva/ATTARCHI.MDB"));
    EXPECT_EQ(mrc::PasswordDatabase, QStringLiteral("attiva"));
    // No stray work file beside the target (the model's own files and log record only).
    for (const QString& f : QDir(archivi).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(f.startsWith(QStringLiteral("MODARCHI.MDB")) || f == QStringLiteral(".MODARCHI.MDB.registro-log"))
            << f.toStdString();
    blocco->Close();

    // Let go, the same window creates it.
    ui.messages.clear();
    ui.answer(vbYes);
    w.Ok();
    EXPECT_TRUE(QFile::exists(archivi + QStringLiteral("/BLOARCHI.MDB"))) << messaggi().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(aperture, QStringList{QStringLiteral("jet BLOARCHI.MDB")});
}

// Change mode, the stored password no longer opens the file: a wrong one typed is
// refused, then Annulla saves nothing and leaves the file's password alone.
TEST_F(GestioneAziende, ModificaPasswordErrataPoiAnnullata) {
    const QString f = database(QStringLiteral("PWD"), QStringLiteral("PASSWORD"), QStringLiteral("vera"));
    parametri(QStringLiteral("PWD"), archivi, QStringLiteral("0"), QStringLiteral("vecchia"));
    const QString param = home.filePath(QStringLiteral("D_AZI/PWDPARAM.INI"));
    const QStringList prima = FileTesto::LeggiRighe(param);
    frmGestioneAziende w;
    seleziona(w, QStringLiteral("PWD"));
    w.ApriAzienda();
    w.txtNodoID->setText(QStringLiteral("ALTRO"));
    w.txtPasswordDB->setText(QStringLiteral("nuova"));
    ui.messages.clear();
    ui.answerPassword(PasswordPromptAnswer::Ok, QStringLiteral("sbagliata"));
    ui.answerPassword(PasswordPromptAnswer::Annulla);
    w.Ok();
    EXPECT_EQ(ui.passwordPrompts.size(), 2u);
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Password non valida.")});
    EXPECT_EQ(FileTesto::LeggiRighe(param), prima);
    const db::ConnectionPtr c = db::Connection::OpenFile(f, QStringLiteral("vera"));
    c->Close();

    // The right one: the new password is set on the file and stored.
    frmGestioneAziende w2;
    seleziona(w2, QStringLiteral("PWD"));
    w2.ApriAzienda();
    w2.txtPasswordDB->setText(QStringLiteral("nuova"));
    ui.answerPassword(PasswordPromptAnswer::Ok, QStringLiteral("vera"));
    w2.Ok();
    const db::ConnectionPtr c2 = db::Connection::OpenFile(f, QStringLiteral("nuova"));
    c2->Close();
    EXPECT_EQ(mcr::DecodificaPasswordDatabase(FileTesto::LeggiRighe(param).value(11)), QStringLiteral("nuova"));
}

// The switch shows the copy and maintenance tools of the main window for a file
// company and hides them for a server company; the code goes into lblAzienda.
class FinestraPrincipaleFinta : public MainFrame {
public:
    FinestraPrincipaleFinta() {
        ActiveBarBand* p = bar.addBand(QStringLiteral("popServizi"), QStringLiteral("Servizi"), BandType::Popup);
        p->addTool(QStringLiteral("mnuGestioneCopie"), QStringLiteral("Copie"));
        p->addTool(QStringLiteral("mnuManutenzioneArchivi"), QStringLiteral("Manutenzione"));
        bar.addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar)
            ->addTool(QStringLiteral("mnuGestioneCopie"), QStringLiteral("Copie"));
        bar.addBand(QStringLiteral("staBarraStato"), QStringLiteral("Stato"), BandType::StatusBar)
            ->addTool(QStringLiteral("lblAzienda"), QString());
        bar.addBand(QStringLiteral("mnuMenu"), QStringLiteral("Menu"), BandType::MenuBar)->setVisible(false);
        setMainFrame(this);
    }
    ~FinestraPrincipaleFinta() override { setMainFrame(nullptr); }
    void Esegui_Comando_Form(const QString&) override {}
    void MsgBar(const QString&, int) override {}
    int FormAperte() const override { return 0; }
    QMdiArea* mdiArea() const override { return nullptr; }
    ActiveBar* acbControlli() const override { return const_cast<ActiveBar*>(&bar); }
    QWidget* widget() override { return &finestra; }
    bool visibili(const char* banda) {
        QStringList out;
        bool tutti = true, nessuno = true;
        for (const char* t : {"mnuGestioneCopie", "mnuManutenzioneArchivi"})
            if (ActiveBarTool* x = bar.Tool(QLatin1String(banda), QLatin1String(t))) {
                tutti = tutti && x->Visible();
                nessuno = nessuno && !x->Visible();
            }
        EXPECT_TRUE(tutti || nessuno);
        return tutti;
    }
    QWidget finestra;
    ActiveBar bar{&finestra};
};

TEST_F(GestioneAziende, CambioAziendaStrumentiPerTipo) {
    database(QStringLiteral("FIL"), QStringLiteral("SU FILE"));
    parametri(QStringLiteral("FIL"), archivi, QStringLiteral("0"));
    parametri(QStringLiteral("SRV"), QString(), QStringLiteral("1"), QString(), QStringLiteral("ravo_srv"));
    FinestraPrincipaleFinta principale;
    for (const auto& [codice, file] : {std::pair{"SRV", false}, std::pair{"FIL", true}, std::pair{"SRV", false}}) {
        SCOPED_TRACE(codice);
        aperture.clear();
        frmGestioneAziende w;
        seleziona(w, QString::fromLatin1(codice));
        w.Ok();
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
        EXPECT_EQ(aperture.size(), 1);
        EXPECT_EQ(principale.visibili("popServizi"), file);
        EXPECT_EQ(principale.visibili("tlbStandard"), file);
        EXPECT_EQ(principale.bar.Tool(QStringLiteral("staBarraStato"), QStringLiteral("lblAzienda"))->Caption(),
                  QString::fromLatin1(codice));
        EXPECT_TRUE(principale.bar.Band(QStringLiteral("mnuMenu"))->Visible());
        if (mrc::objDB) mrc::objDB->DisconnettiDatabase();
    }
}

} // namespace
