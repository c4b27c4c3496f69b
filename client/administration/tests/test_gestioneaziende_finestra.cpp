// The company window: the list of the parameter files, the creation of a file
// company from a model (a consistent copy, its password, the parameter file), the
// change and the deletion, and the closing rule. The openings of the program are
// replaced by the test's own.
#include "administration/frmGestioneAziende.h"
#include "common/FileTesto.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "core/clsDB.h"
#include "db/Connection.h"
#include "db/FilePassword.h"
#include "inputs/GroupBox.h"
#include "jetmaint/modMurvex.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
namespace mrc = ravo::client::modRavoClient;
namespace mcr = ravo::client::modComuniRavo;

namespace {

class GestioneAziende : public ::testing::Test {
protected:
    QTemporaryDir home;
    ScriptedUserInterface ui;
    QString archivi;
    QStringList aperture;

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("RAVO_HOME", home.path().toUtf8());
        qputenv("RAVO_KEY_FILE", (home.path() + QStringLiteral("/key")).toUtf8());
        mrc::AzzeraValoriAzienda();
        ASSERT_TRUE(QFile::copy(QStringLiteral(RAVO_PROTOTYPE_MDB), home.filePath(QStringLiteral("Ravo.mdb"))));
        QFile::setPermissions(home.filePath(QStringLiteral("Ravo.mdb")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        archivi = home.filePath(QStringLiteral("ARCHIVI"));
        QDir().mkpath(archivi);
        QDir().mkpath(home.filePath(QStringLiteral("D_AZI")));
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
    }
    // A company file: a copy of the prototype, its name in the company record.
    QString database(const QString& codice, const QString& ragione, const QString& password = QString()) {
        const QString f = archivi + QLatin1Char('/') + codice + QStringLiteral("ARCHI.MDB");
        EXPECT_TRUE(QFile::copy(home.filePath(QStringLiteral("Ravo.mdb")), f));
        QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const db::ConnectionPtr c = db::Connection::OpenFile(f);
        c->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Ragione Sociale] = ?"), {Variant(ragione)});
        c->Close();
        if (!password.isEmpty()) db::SetFilePassword(f, QString(), password);
        return f;
    }
    void parametri(const QString& codice, const QString& cartella, const QString& tipo, const QString& password = QString(),
                   const QString& database = QString()) {
        mcr::SalvaParametriAzienda(Variant(codice), Variant(QString()), Variant(cartella), Variant(QStringLiteral("NODO")),
                                   Variant(tipo), Variant(QStringLiteral("Admin")), Variant(password), Variant(QString()),
                                   Variant(database));
    }
    static QStringList righe(const frmGestioneAziende& w) {
        QStringList out;
        for (int r = 1; r < w.grdAziende->Rows(); ++r)
            out << w.grdAziende->TextMatrix(r, 0) + QLatin1Char('|') + w.grdAziende->TextMatrix(r, 1);
        return out;
    }
    QStringList messaggi() const {
        QStringList out;
        for (const auto& m : ui.messages) out << m.prompt;
        return out;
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
                                  QStringLiteral("/CCCARCHI.MDB"),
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

} // namespace
