// Eight workstations creating one company, code "XYZ", in one data folder at
// once, each through the company window's own confirmation: one creates it, the
// others are told it exists or is being made; one parameter file, one company
// file that passes the integrity check and holds what its creator was told was
// saved (the Supervisore's password), and nothing left beside it.
#include "DbTest.h"
#include "client/administration/frmGestioneAziende.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "core/clsDB.h"
#include "core/clsUtenti.h"
#include "db/Connection.h"
#include "runtime/VbRuntime.h"
#include "SecondaPostazione.h"
#include "ui/ScriptedUserInterface.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace ravo;
using namespace ravo::client;
using ravo::test::SecondaPostazione;
namespace mrc = ravo::client::modRavoClient;
namespace mcr = ravo::client::modComuniRavo;

namespace {

// One workstation: waits for the start signal (a file), then creates the company
// from the window. Its outcome: "creata" or "rifiutata", then its messages.
RAVO_SECONDA_POSTAZIONE(CreaAziendaDallaFinestra) {
    const QString archivi = argomenti.value(0), via = argomenti.value(1);
    mrc::AzzeraValoriAzienda();
    mrc::objDB = std::make_shared<clsDB>();
    frmGestioneAziende::aperture = {
        [] {
            return mcr::ParametriAziendaAttiva(mrc::CodiceAziendaAttiva, mrc::PathArchiviComuni, mrc::ArchivioAzienda,
                                               mrc::PathArchiviAzienda, mrc::NodoID, mrc::TipoDatabase,
                                               mrc::UserDatabase, mrc::PasswordDatabase, mrc::NomeServer,
                                               mrc::NomeDatabase);
        },
        [](QWidget*) {
            return mrc::objDB->ConnettiDatabaseJet(Variant(mrc::ArchivioAzienda), Variant(mrc::PasswordDatabase), true);
        },
        [] { return true; },
        [] {},
        [] { return false; },
    };
    frmGestioneAziende::RiapriGestione = [] {};
    ScriptedUserInterface u;
    u.answer(vbYes);                              // the confirmation
    for (int i = 0; i < 6; ++i) u.answer(vbNo);   // the alignment's report, the standard tables
    u.answerPassword(PasswordPromptAnswer::Ok, QStringLiteral("capo"));
    u.answerPassword(PasswordPromptAnswer::Ok, QStringLiteral("capo"));
    QString esito;
    {
        frmGestioneAziende w;
        w.NuovaAzienda();
        w.txtCodAzienda->setText(QStringLiteral("XYZ"));
        w.txtArchiviSpecifici->setText(archivi);
        w.txtAzModello->setText(QString());
        w.txtPasswordDB->setText(QString());
        for (int i = 0; i < 2000 && !QFile::exists(via); ++i) QThread::msleep(5);
        w.Ok();
        esito = w.result() == int(QDialog::Accepted) ? QStringLiteral("creata") : QStringLiteral("rifiutata");
    }
    if (mrc::objDB) mrc::objDB->DisconnettiDatabase();
    mrc::objDB.reset();
    for (const auto& m : u.messages) esito += QLatin1Char('|') + m.prompt;
    return esito;
}

TEST(GestioneAziendePostazioni, OttoCreazioniDiXYZ) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QFile::copy(ravo::test::PrototipoDiProva(), home.filePath(QStringLiteral("Ravo.mdb"))));
    QFile::setPermissions(home.filePath(QStringLiteral("Ravo.mdb")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString archivi = home.filePath(QStringLiteral("ARCHIVI"));
    QDir().mkpath(archivi);
    QDir().mkpath(home.filePath(QStringLiteral("D_AZI")));
    const QString via = home.filePath(QStringLiteral("via"));
    const QStringList env{QStringLiteral("RAVO_HOME=") + home.path(),
                          QStringLiteral("RAVO_KEY_FILE=") + home.filePath(QStringLiteral("key"))};
    std::vector<std::unique_ptr<SecondaPostazione>> stazioni;
    for (int i = 0; i < 8; ++i)
        stazioni.push_back(std::make_unique<SecondaPostazione>(QString(), "CreaAziendaDallaFinestra",
                                                               QStringList{archivi, via}, std::vector<int>{}, env));
    // Every workstation started and waiting: released together.
    QThread::msleep(1500);
    QFile segnale(via);
    ASSERT_TRUE(segnale.open(QIODevice::WriteOnly));
    segnale.close();
    int create = 0;
    QStringList esiti;
    for (auto& s : stazioni) {
        const QString e = s->Esito();
        esiti << e;
        if (e.startsWith(QLatin1String("creata"))) {
            ++create;
            continue;
        }
        EXPECT_TRUE(e.startsWith(QLatin1String("rifiutata"))) << e.toStdString();
        // Told why (the code exists, or its file is being made elsewhere), and
        // the file the first made left alone: not registered again nor aligned.
        EXPECT_TRUE(e.contains(QLatin1String("Azienda XYZ gia' codificata")) ||
                    e.contains(QLatin1String("in lavorazione su un'altra postazione")))
            << e.toStdString();
        EXPECT_FALSE(e.contains(QLatin1String("Aggiornato il riferimento"))) << e.toStdString();
        EXPECT_FALSE(e.contains(QLatin1String("riallineamento"))) << e.toStdString();
    }
    EXPECT_EQ(create, 1) << esiti.join(QLatin1Char('\n')).toStdString();

    const QString file = archivi + QStringLiteral("/XYZARCHI.MDB");
    ASSERT_TRUE(QFile::exists(file));
    {
        const db::ConnectionPtr c = db::Connection::OpenFile(file);
        EXPECT_EQ(vb::AsText(c->Scalar(QStringLiteral("PRAGMA integrity_check"))), QStringLiteral("ok"));
        clsUtenti utenti;
        utenti.cn = c;
        EXPECT_TRUE(utenti.Verifica_Password(Variant(QStringLiteral("Supervisore")), Variant(QStringLiteral("capo"))));
        c->Close();
    }
    const QStringList parametri = QDir(home.filePath(QStringLiteral("D_AZI"))).entryList(QDir::Files);
    EXPECT_EQ(parametri.filter(QStringLiteral("XYZ"), Qt::CaseInsensitive).size(), 1) << parametri.join(' ').toStdString();
    // No copy, lock or journal of the copy left beside the company.
    const QStringList accanto = QDir(archivi).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(accanto, QStringList{QStringLiteral("XYZARCHI.MDB")}) << accanto.join(' ').toStdString();
}

} // namespace
