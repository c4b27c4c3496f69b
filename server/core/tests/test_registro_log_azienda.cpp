// A company file whose log cannot be told its own: the user sees the registrations
// with the log and without it and chooses; the log is applied after a copy of the
// file is kept, or kept aside under a name of its own, or nothing is touched. While
// another workstation has the company open nothing is offered that moves the log.
#include "SecondaPostazione.h"
#include "core/RegistroLogAzienda.h"
#include "db/Connection.h"
#include "db/RegistroLog.h"
#include "ui/ScriptedUserInterface.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::db;
using ravo::test::SecondaPostazione;

namespace registro_log_azienda {

void Registra(Connection& cn, int numero, const QDate& data) {
    cn.BeginTrans();
    for (const char* riga : {"001", "002"})
        cn.Execute(QStringLiteral("INSERT INTO [Prima Nota] ([DataRegistrazione], [NumeroRegistrazione], [NumRigaAVideo]) "
                                  "VALUES (?, ?, ?)"),
                   {Variant(data), Variant(QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0'))),
                    Variant(QString::fromLatin1(riga))});
    cn.CommitTrans();
}

// Registrations 4 to 6 in February, then a crash.
RAVO_SECONDA_POSTAZIONE(RegistraEMuore) {
    for (int n = 4; n <= 6; ++n) Registra(*cn, n, QDate(2026, 2, n));
    ::_exit(0);
}

// Once open, makes the file at argomenti[1]; holds the company open until the file
// at argomenti[0] exists, then dies.
RAVO_SECONDA_POSTAZIONE(TieneAperta) {
    QFile pronta(argomenti.value(1));
    if (!pronta.open(QIODevice::WriteOnly)) return QStringLiteral("no ready file");
    pronta.close();
    while (!QFile::exists(argomenti.value(0))) QThread::msleep(10);
    ::_exit(0);
}

QByteArray Leggi(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

long Registrazioni(const ConnectionPtr& cn) {
    const long n = cn->Scalar(QStringLiteral("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]")).toLong();
    cn->Close();
    return n;
}

class RegistroLogAzienda : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedUserInterface ui;
    QString cartella, f;
    QByteArray log;
    void SetUp() override { Prepara(0); }
    // Three registrations closed in the file, three more in a crash log with no record.
    void Prepara(int caso) {
        cartella = dir.filePath(QString::number(caso));
        ASSERT_TRUE(QDir().mkpath(cartella));
        f = cartella + QStringLiteral("/AZIENDA.MDB");
        {
            const ConnectionPtr cn = Connection::CreateFile(f);
            cn->Execute(QStringLiteral("CREATE TABLE [Prima Nota] ([DataRegistrazione] DATE, [NumeroRegistrazione] TEXT, "
                                       "[NumRigaAVideo] TEXT)"));
            for (int n = 1; n <= 3; ++n) Registra(*cn, n, QDate(2026, 1, n + 2));
            cn->Close();
        }
        {
            SecondaPostazione s(f, "RegistraEMuore");
            s.Esito();
        }
        ASSERT_TRUE(QFile::remove(registrolog::FileRegistro(f))) << "left as a version that kept no record";
        ASSERT_EQ(registrolog::Esame(f), registrolog::Esito::Incerto);
        log = Leggi(f + QStringLiteral("-wal"));
        ASSERT_GT(log.size(), 32);
    }
    QStringList Accanto(const QString& filtro) const {
        return QDir(cartella).entryList({filtro}, QDir::Files | QDir::Hidden);
    }
};

TEST_F(RegistroLogAzienda, LUtenteVedeEScegliePrimaDiAprire) {
    struct Caso {
        MsgBoxResult risposta;
        bool prosegue;
        long registrazioni;   // in the company once opened
    };
    int caso = 0;
    for (const Caso& c : {Caso{vbYes, true, 6}, Caso{vbNo, true, 3}, Caso{vbCancel, false, 0}}) {
        SCOPED_TRACE(int(c.risposta));
        // Each case from the same file and log.
        if (caso++ > 0) Prepara(caso);
        ui.messages.clear();
        const QByteArray file = Leggi(f);
        ui.answer(c.risposta);
        EXPECT_EQ(DecidiRegistroLog(f, QString(), QStringLiteral("Ravo")), c.prosegue);
        ASSERT_GE(ui.messages.size(), 1u);
        const QString domanda = ui.messages[0].prompt;
        EXPECT_TRUE(domanda.startsWith(QStringLiteral("Non è possibile stabilire se il file ") + f +
                                       QStringLiteral("-wal accanto all'archivio ") + f))
            << domanda.toStdString();
        EXPECT_TRUE(domanda.contains(
            QStringLiteral("Con il registro: 6 registrazioni in prima nota, l'ultima n. 00006 del 06/02/2026.")))
            << domanda.toStdString();
        EXPECT_TRUE(domanda.contains(
            QStringLiteral("Senza il registro: 3 registrazioni in prima nota, l'ultima n. 00003 del 05/01/2026.")))
            << domanda.toStdString();
        EXPECT_EQ(ui.messages[0].style & 7, vbYesNoCancel);
        EXPECT_EQ(DefaultButtonOf(ui.messages[0].style), vbCancel);
        if (c.risposta == vbCancel) {
            EXPECT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(Leggi(f), file);
            EXPECT_EQ(Leggi(f + QStringLiteral("-wal")), log);
            EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Incerto);
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 2u);
        const QString esito = ui.messages[1].prompt;
        if (c.risposta == vbYes) {
            const QStringList copie = Accanto(QStringLiteral("AZIENDA.MDB.senza-registro-*"));
            ASSERT_EQ(copie.size(), 1);
            EXPECT_TRUE(esito.contains(cartella + QLatin1Char('/') + copie[0])) << esito.toStdString();
            EXPECT_EQ(Leggi(cartella + QLatin1Char('/') + copie[0]), file) << "the file kept as it was on disk";
            EXPECT_EQ(QFile::permissions(cartella + QLatin1Char('/') + copie[0]), QFile::permissions(f))
                << "as private as the company file";
            EXPECT_EQ(Registrazioni(Connection::OpenFileWithoutLog(cartella + QLatin1Char('/') + copie[0])), 3);
        } else {
            const QStringList messi = Accanto(QStringLiteral("AZIENDA.MDB-wal.messo-da-parte-*"));
            ASSERT_EQ(messi.size(), 1);
            EXPECT_TRUE(esito.contains(cartella + QLatin1Char('/') + messi[0])) << esito.toStdString();
            EXPECT_EQ(Leggi(cartella + QLatin1Char('/') + messi[0]), log) << "the log kept whole";
            EXPECT_FALSE(QFile::exists(f + QStringLiteral("-wal")));
        }
        EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::NessunLog);
        EXPECT_EQ(Registrazioni(Connection::OpenFile(f)), c.registrazioni);
    }
}

// Another workstation has the company open: said, nothing asked, nothing moved.
TEST_F(RegistroLogAzienda, ApertaAltroveNienteSiSposta) {
    // The record put back for the other workstation's opening only.
    const QString fine = dir.filePath(QStringLiteral("fine"));
    registrolog::PrimaDiUnoStrumento(f);
    const QString pronta = dir.filePath(QStringLiteral("pronta"));
    SecondaPostazione altra(f, "TieneAperta", {fine, pronta});
    for (int i = 0; i < 3000 && !QFile::exists(pronta); ++i) QThread::msleep(10);
    ASSERT_TRUE(registrolog::ApertoAltrove(f));
    ASSERT_TRUE(QFile::remove(registrolog::FileRegistro(f)));
    const QByteArray file = Leggi(f);
    const QStringList prima = QDir(cartella).entryList(QDir::Files | QDir::Hidden);
    EXPECT_FALSE(DecidiRegistroLog(f, QString(), QStringLiteral("Ravo")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].style & 7, vbOKOnly);
    EXPECT_TRUE(ui.messages[0].prompt.contains(QStringLiteral("chiudere l'azienda sulle altre postazioni")))
        << ui.messages[0].prompt.toStdString();
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files | QDir::Hidden), prima);
    EXPECT_EQ(Leggi(f), file);
    EXPECT_EQ(Leggi(f + QStringLiteral("-wal")), log);
    QFile t(fine);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.close();
    altra.Esito();
}

} // namespace registro_log_azienda
