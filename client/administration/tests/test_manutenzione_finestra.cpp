// The archive maintenance window and the SQL console. The compaction never touches
// a file another program holds and replaces the file in one rename beside it; the
// company is opened again on every way out. The console runs the text as a trial
// rolled back at once and, after Yes, once more in a transaction it commits: no
// question ever waits with a transaction open.
#include "DbTest.h"
#include "InterfacciaConAzione.h"
#include "db/sqlite/ChiusuraArchivio.h"
#include "db/ResultSet.h"
#include "client/administration/frmGestioneAziende.h"
#include "client/administration/frmManutenzioneArchivi.h"
#include "db/sqlite/ControlloArchivio.h"
#include "client/administration/frmSql.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/StatusBar.h"
#include "core/clsDB.h"
#include "db/Connection.h"
#include "db/sqlite/FilePassword.h"
#include "db/sqlite/RegistroLog.h"
#include "jetmaint/clsMurvex.h"
#include "jetmaint/modMurvex.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "support/DbTest.h"
#include "support/AltroProgramma.h"
#include "support/FineDiscoPieno.h"
#include "support/SecondaPostazione.h"
#include "support/CartellaImmagini.h"
#include "runtime/ScritturaFile.h"
#include "ui/ScriptedUserInterface.h"
#include <QCoreApplication>
#include <algorithm>
#include <map>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QThread>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::client;
namespace mrc = ravo::client::modRavoClient;

namespace {

class Manutenzione : public ::testing::Test {
protected:
    QTemporaryDir home;
    std::unique_ptr<QTemporaryDir> altroFs;
    ScriptedUserInterface ui;
    QString archivio;

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("RAVO_HOME", home.path().toUtf8());
        mrc::AzzeraValoriAzienda();
        const QString prototipo = home.filePath(QStringLiteral("Ravo.mdb"));
        ASSERT_TRUE(QFile::copy(ravo::test::PrototipoDiProva(), prototipo));
        QFile::setPermissions(prototipo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        usa(home.filePath(QStringLiteral("ARCHIVI")));
    }
    // The company file in a folder of its own, opened as the program's company.
    void usa(const QString& cartella) {
        if (mrc::objDB) mrc::objDB->DisconnettiDatabase();
        QDir().mkpath(cartella);
        archivio = cartella + QStringLiteral("/DEMARCHI.MDB");
        QFile::remove(archivio);
        ASSERT_TRUE(QFile::copy(home.filePath(QStringLiteral("Ravo.mdb")), archivio));
        QFile::setPermissions(archivio, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db::SetFilePassword(archivio, QString(), QStringLiteral("pw"));
        mrc::ArchivioAzienda = archivio;
        mrc::PasswordDatabase = QStringLiteral("pw");
        mrc::TipoDatabase = QStringLiteral("0");
        mrc::objDB = std::make_shared<clsDB>();
        ASSERT_TRUE(mrc::objDB->ConnettiDatabaseJet(Variant(archivio), Variant(QStringLiteral("pw")), true));
        // Room to give back: rows written and deleted.
        cn()->Execute(QStringLiteral("CREATE TABLE [Zavorra] ([x] TEXT)"));
        cn()->BeginTrans();
        for (int i = 0; i < 400; ++i) cn()->Execute(QStringLiteral("INSERT INTO [Zavorra] VALUES (?)"), {Variant(QString(1000, QLatin1Char('z')))});
        cn()->CommitTrans();
        cn()->Execute(QStringLiteral("DELETE FROM [Zavorra] WHERE rowid > 10"));
    }
    void TearDown() override {
        clsMurvex::PassoAllineamento = nullptr;
        if (mrc::objDB) mrc::objDB->DisconnettiDatabase();
        mrc::objDB.reset();
        mrc::AzzeraValoriAzienda();
    }
    static db::ConnectionPtr cn() { return mrc::ConnessioneAziendaAttiva(); }
    // Page `numero` of the company file, closed by the program, zeroed in place.
    bool azzera(qint64 numero, qint64 pagina) const {
        QFile f(archivio);
        return f.open(QIODevice::ReadWrite) && f.seek((numero - 1) * pagina) &&
               f.write(QByteArray(int(pagina), '\0')) == pagina && f.flush();
    }
    // n journal lines, two a registration (one debit, one credit), in one transaction.
    static void scriviPrimaNota(int n) {
        cn()->BeginTrans();
        for (int i = 0; i < n; ++i)
            cn()->Execute(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                                         "[DareAvere], [ContoPrimaNota], [ImportoMovimento], [DescrizioneSupplem]) "
                                         "VALUES (?, '', '001', ?, '0601001', ?, 'Fattura')"),
                          {Variant(QStringLiteral("%1").arg(i / 2 + 1, 5, 10, QLatin1Char('0'))),
                           Variant(QString(i % 2 ? QStringLiteral("A") : QStringLiteral("D"))), Variant(100.0 + i)});
        cn()->CommitTrans();
    }
    long righe(const QString& file) const {
        const db::ConnectionPtr c = db::Connection::OpenFile(file, QStringLiteral("pw"));
        const long n = vb::CLng(c->Scalar(QStringLiteral("SELECT count(*) FROM [Zavorra]")));
        c->Close();
        return n;
    }
    QStringList messaggi() const {
        QStringList out;
        for (const auto& m : ui.messages) out << m.title + QStringLiteral(" | ") + m.prompt;
        return out;
    }
    QStringList residui() const {
        QStringList out;
        // The company's own note of its last close stays beside it, and the record of its
        // log while the program's connection has it open.
        const QString nota = QFileInfo(db::chiusura::FileNota(archivio)).fileName();
        const QString record = cn() && cn()->IsOpen() ? QFileInfo(db::registrolog::FileRegistro(archivio)).fileName() : QString();
        for (const QString& f : QDir(QFileInfo(archivio).absolutePath()).entryList(QDir::Files | QDir::Hidden))
            if (!f.startsWith(QStringLiteral("DEMARCHI.MDB")) && f != QStringLiteral("DEMARCHI.BAK") && f != nota &&
                f != record)
                out << f;
        return out;
    }
    QString esitoAtteso(qint64 prima, qint64 dopo) const {
        return QStringLiteral("COMPATTAZIONE | Compattazione e recupero di ") + archivio +
               QStringLiteral(" completata con successo.\r\rDimensione iniziale del file:") + QString::number(prima) +
               QStringLiteral(" byte\rDimensione finale del file: ") + QString::number(dopo) + QStringLiteral(" byte");
    }
};

// The copy kept before a log was applied on the user's word is named in the window,
// whole; with none the window says nothing of it.
TEST_F(Manutenzione, CopiaSenzaRegistroNominata) {
    {
        frmManutenzioneArchivi w;
        EXPECT_EQ(w.lblCopieRegistro, nullptr);
    }
    const QString copia = archivio + QStringLiteral(".senza-registro-20261231-101500");
    ASSERT_TRUE(QFile::copy(archivio, copia));
    frmManutenzioneArchivi w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_NE(w.lblCopieRegistro, nullptr);
    EXPECT_EQ(w.lblCopieRegistro->text(),
              QStringLiteral("Copia dell'archivio com'era prima di applicare il registro delle modifiche: ") + copia);
    EXPECT_TRUE(w.lblCopieRegistro->isVisible());
    EXPECT_LE(w.lblCopieRegistro->geometry().bottom(), w.lblCopieRegistro->parentWidget()->height()) << "not cut";
    EXPECT_GE(w.lblCopieRegistro->height(), w.lblCopieRegistro->heightForWidth(w.lblCopieRegistro->width()));
    EXPECT_TRUE(w.grab().save(test::CartellaImmagini() + QStringLiteral("/frmManutenzioneArchiviCopiaSenzaRegistro.png")));
}

TEST_F(Manutenzione, NoNonCambiaNulla) {
    frmManutenzioneArchivi w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.grab().save(test::CartellaImmagini() + QStringLiteral("/frmManutenzioneArchivi.png")));
    EXPECT_TRUE(w.optManutenzione[0]->isChecked());
    const db::ConnectionPtr prima = cn();
    ui.answer(vbNo);
    w.Elabora();
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Compattamento e recupero archivi | L'operazione compatta gli archivi e "
                                                     "ne controlla l'integrità.\r\rVuoi continuare?")});
    EXPECT_EQ(cn(), prima);
    EXPECT_TRUE(cn()->IsOpen());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("ARCHIVI/DEMARCHI.BAK"))));
}

// Also with the company on another file system than the program folder (the work
// file lies beside the database, so the rename never crosses them).
TEST_F(Manutenzione, CompattazioneRiuscita) {
    for (const bool altro : {false, true}) {
        SCOPED_TRACE(altro ? "altro file system" : "stessa cartella");
        if (altro) {
            altroFs = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/ravo-XXXXXX"));
            ASSERT_TRUE(altroFs->isValid());
            usa(altroFs->path());
        }
        ui.messages.clear();
        const qint64 inizio = QFileInfo(archivio).size() + QFileInfo(archivio + QStringLiteral("-wal")).size();
        frmManutenzioneArchivi w;
        ui.answer(vbYes);
        w.Elabora();
        const qint64 fine = QFileInfo(archivio).size();
        ASSERT_EQ(ui.messages.size(), 3u) << messaggi().join(QLatin1Char('\n')).toStdString();
        const QString bak = QFileInfo(archivio).absolutePath() + QStringLiteral("/DEMARCHI.BAK");
        EXPECT_EQ(messaggi()[1], QStringLiteral("CREAZIONE COPIA .BAK | Creata una copia di sicurezza ") + bak);
        EXPECT_TRUE(messaggi()[2].startsWith(QStringLiteral("COMPATTAZIONE | ")));
        EXPECT_TRUE(messaggi()[2].endsWith(QStringLiteral("Dimensione finale del file: ") + QString::number(fine) + QStringLiteral(" byte")));
        EXPECT_LT(fine + 300000, inizio) << "the deleted rows' room given back";
        EXPECT_EQ(righe(archivio), 10);
        EXPECT_EQ(righe(bak), 10);
        EXPECT_EQ(residui(), QStringList());
        ASSERT_TRUE(cn() && cn()->IsOpen());
        EXPECT_EQ(vb::CLng(cn()->Scalar(QStringLiteral("SELECT count(*) FROM [Zavorra]"))), 10);
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
    }
}

TEST_F(Manutenzione, CompattazioneRifiutataOFallita) {
    const QString bak = home.filePath(QStringLiteral("ARCHIVI/DEMARCHI.BAK"));
    // Another program holds the file: refused before anything, the file as it was.
    {
        const db::ConnectionPtr altro = db::Connection::OpenFile(archivio, QStringLiteral("pw"));
        altro->Execute(QStringLiteral("INSERT INTO [Zavorra] VALUES ('altro')"));
        const qint64 prima = QFileInfo(archivio).size();
        frmManutenzioneArchivi w;
        ui.answer(vbYes);
        w.Elabora();
        EXPECT_EQ(messaggi().last(), QStringLiteral("Manutenzione Archivi | ") + murvex::TestoErroreInUso() + QStringLiteral(": ") + archivio);
        EXPECT_FALSE(QFile::exists(bak));
        EXPECT_EQ(QFileInfo(archivio).size(), prima);
        EXPECT_EQ(vb::CLng(altro->Scalar(QStringLiteral("SELECT count(*) FROM [Zavorra]"))), 11);
        altro->Close();
        EXPECT_TRUE(cn() && cn()->IsOpen());
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
    }
    // The safety copy cannot be written: no compaction, the company open again.
    {
        ASSERT_TRUE(QDir().mkpath(bak));
        QFile dentro(bak + QStringLiteral("/x"));
        ASSERT_TRUE(dentro.open(QIODevice::WriteOnly));
        dentro.close();
        cn()->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const qint64 prima = QFileInfo(archivio).size();
        ui.messages.clear();
        frmManutenzioneArchivi w;
        ui.answer(vbYes);
        w.Elabora();
        EXPECT_EQ(messaggi().last(), QStringLiteral("Copia archivi di sicurezza | Errore. File non copiato."));
        EXPECT_EQ(ui.messages.size(), 2u);
        EXPECT_EQ(QFileInfo(archivio).size(), prima);
        EXPECT_TRUE(cn() && cn()->IsOpen());
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
        QDir(bak).removeRecursively();
    }
    // The compaction fails part way: the file, its rows and its size stay; no work file left.
    {
        cn()->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const qint64 prima = QFileInfo(archivio).size();
        clsMurvex::PassoAllineamento = [](const char* passo) {
            if (QByteArray(passo) == "compattazione") throw RuntimeError(3043, QStringLiteral("Disco pieno."));
        };
        ui.messages.clear();
        frmManutenzioneArchivi w;
        ui.answer(vbYes);
        w.Elabora();
        EXPECT_EQ(messaggi().last(),
                  QStringLiteral("Manutenzione Archivi | Si è verificato un errore durante il tentativo di compattamento/recupero."));
        EXPECT_EQ(QFileInfo(archivio).size(), prima);
        EXPECT_EQ(righe(archivio), 11);
        EXPECT_EQ(residui(), QStringList());
        EXPECT_TRUE(cn() && cn()->IsOpen());
        clsMurvex::PassoAllineamento = nullptr;
    }
    // Reopening fails (the password changed meanwhile): said, no company.
    {
        mrc::PasswordDatabase = QStringLiteral("sbagliata");
        ui.messages.clear();
        frmManutenzioneArchivi w;
        w.optManutenzione[1]->setChecked(true);
        w.Elabora();
        EXPECT_TRUE(messaggi().contains(QStringLiteral("Manutenzione Archivi | Impossibile riaprire l'archivio ") + archivio +
                                        QLatin1Char('.')))
            << messaggi().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(cn() && cn()->IsOpen());
    }
}

TEST_F(Manutenzione, RistrutturaSuDatabaseGiaSegnato) {
    mrc::objDB->SetNuovoDBRavo();
    frmManutenzioneArchivi w;
    ui.answer(vbYes);
    w.Ristruttura();
    EXPECT_EQ(messaggi().last(),
              QStringLiteral("Manutenzione Archivi | Attenzione il database è già stato riorganizzato, impossibile proseguire."));
    ui.messages.clear();
    ui.answer(vbNo);
    w.Ristruttura();
    EXPECT_EQ(ui.messages.size(), 1u);
}

// The update whose log a full disk cuts is not marked done: the cause is said and the
// database can be restructured again, which then marks it.
TEST_F(Manutenzione, RistrutturaConLogSuDiscoPienoNonSegna) {
    mrc::objDB->cn->Execute(QStringLiteral("UPDATE [Versione Archivi] SET [NuovoDBRavo] = 0"));
    const QString log = clsDB::PercorsoLogAggiornamento();
    frmManutenzioneArchivi w;
    {
        const test::FineDiscoPieno fine;
        ScritturaFile::ProvaDiscoPieno(4096, log);
        ui.answer(vbYes);
        w.Ristruttura();
    }
    EXPECT_EQ(messaggi().last(), QStringLiteral("Manutenzione Archivi | Impossibile scrivere il file ") + log +
                                     QStringLiteral(": disco pieno, liberare spazio e riprovare."));
    EXPECT_FALSE(mrc::objDB->IsNuovoDBRavo());
    ui.messages.clear();
    ui.answer(vbYes);
    w.Ristruttura();
    EXPECT_TRUE(mrc::objDB->IsNuovoDBRavo());
}

// A box that lets a test act while a question is shown.
using test::InterfacciaConAzione;

class ConsoleSql : public ravo::test::DbTest {
protected:
    std::unique_ptr<InterfacciaConAzione> ui;
    QTemporaryDir cartella;
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ui = std::make_unique<InterfacciaConAzione>();
        mrc::objDB = std::make_shared<clsDB>();
        mrc::objDB->cn = cn;
        cn->Execute(QStringLiteral("CREATE TABLE [Prova] ([a] INTEGER, [b] TEXT)"));
        for (int i = 1; i <= 3; ++i)
            cn->Execute(QStringLiteral("INSERT INTO [Prova] ([a], [b]) VALUES (?, 'x')"), {Variant(i)});
    }
    void TearDown() override {
        if (mrc::objDB) mrc::objDB->cn.reset();
        mrc::objDB.reset();
        ui.reset();
        DbTest::TearDown();
    }
    long conta(const QString& dove = QString()) {
        return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prova]") + dove));
    }
    QStringList messaggi() const {
        QStringList out;
        for (const auto& m : ui->messages) out << m.prompt;
        return out;
    }
    QString file(const QByteArray& dati) {
        const QString f = cartella.filePath(QStringLiteral("comandi.sql"));
        QFile q(f);
        EXPECT_TRUE(q.open(QIODevice::WriteOnly));
        q.write(dati);
        return f;
    }
};

const QString kDomandaCopie = QStringLiteral("Prima di avviare comandi SQL è consigliata l'esecuzione delle copie degli "
                                             "archivi.\rProseguo con l'esecuzione dei comandi?");
const QString kConferma = QStringLiteral("Le istruzioni sql possono essere eseguite. Vuoi confermare");

TEST_P(ConsoleSql, TestoVuotoERifiutato) {
    frmSql w;
    int transazioni = 0;
    ui->azione = [&](const QString&) { transazioni += cn->TransactionLevel(); };
    w.txtSql->setPlainText(QStringLiteral("  \n "));
    w.Esegui();
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Introdurre una stringa di comando SQL")});
    EXPECT_EQ(ui->message(0).style, int(vbOKOnly));
    EXPECT_EQ(cn->TransactionLevel(), 0);

    // A statement the database refuses: rolled back and reported; the text stays.
    ui->messages.clear();
    w.txtSql->setPlainText(QStringLiteral("UPDATE [Prova] SET [b] = 'y'; UPDATE [Nessuna] SET [c] = 1"));
    ui->answer(vbYes);
    w.Esegui();
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_TRUE(messaggi()[1].startsWith(QStringLiteral("Errore non gestito. Codice:"))) << messaggi()[1].toStdString();
    EXPECT_EQ(conta(QStringLiteral(" WHERE [b] = 'y'")), 0);
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(transazioni, 0) << "a box shown with a transaction open";
    EXPECT_FALSE(w.txtSql->toPlainText().isEmpty());
}

// A command that would end the window's own transaction part way is refused by the
// data layer as the trial meets it, on both kinds: nothing of the text stays, no
// transaction is left open, and the words that only look like one run.
TEST_P(ConsoleSql, IstruzioniDiTransazioneRifiutate) {
    const bool sulFile = cn->kind() == db::Kind::SQLite;
    struct Caso {
        const char* testo;
        const char* parolaFile;     // "" when it runs
        const char* parolaServer;
    } casi[] = {
        {"COMMIT", "COMMIT", "COMMIT"},
        {"begin; delete from [Prova]", "BEGIN", "BEGIN"},
        {"DELETE FROM [Prova]; END", "COMMIT", "END"},
        {"delete from [Prova];\nrollback", "ROLLBACK", "ROLLBACK"},
        {"SAVEPOINT a", "SAVEPOINT", "SAVEPOINT"},
        {"DELETE FROM [Prova]; /* c */ release a", "RELEASE", "RELEASE"},
        {"UPDATE [Prova] SET [b] = CASE WHEN [a] = 1 THEN 'uno' ELSE 'altro' END", "", ""},
        {"UPDATE [Prova] SET [b] = 'commit' -- rollback\n", "", ""},
        {"UPDATE [Prova] SET [b] = 'x' /* begin */", "", ""},
        {"UPDATE [Prova] SET [b] = CASE [a] WHEN 1 THEN 'u' END; COMMIT", "COMMIT", "COMMIT"},
    };
    frmSql w;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.testo);
        const QString parola = QString::fromUtf8(sulFile ? k.parolaFile : k.parolaServer);
        ui->messages.clear();
        w.txtSql->setPlainText(QString::fromUtf8(k.testo));
        ui->answer(vbYes);
        if (parola.isEmpty()) ui->answer(vbYes);
        w.Esegui();
        EXPECT_EQ(messaggi().join(u'\n').toStdString(),
                  (QStringList{kDomandaCopie} +
                   QStringList{parola.isEmpty() ? kConferma
                                                : QStringLiteral("L'istruzione %1 non è ammessa: i comandi sono "
                                                                 "eseguiti in una transazione della finestra.")
                                                      .arg(parola)})
                      .join(u'\n')
                      .toStdString());
        EXPECT_EQ(conta(), 3);
        EXPECT_EQ(cn->TransactionLevel(), 0);
    }
}

// The company connection's own settings are the program's: a statement that would
// change them is refused whatever its form (EXPLAIN, EXPLAIN QUERY PLAN, comments, a
// schema prefix, a quoted name, one of several, a function on the server), read back
// unchanged after each; nothing of the text stays, and the session still writes. A look
// at the schema or a check of the file runs.
TEST_P(ConsoleSql, ImpostazioniDellaConnessioneRifiutate) {
    const bool sulFile = cn->kind() == db::Kind::SQLite;
    struct Caso {
        const char* testo;
        const char* istruzione;   // "" when it runs
    };
    const std::vector<Caso> casi =
        sulFile ? std::vector<Caso>{{"PRAGMA wal_autocheckpoint = 1000", "PRAGMA wal_autocheckpoint"},
                                    {"EXPLAIN PRAGMA wal_autocheckpoint = 1000", "PRAGMA wal_autocheckpoint"},
                                    {"EXPLAIN QUERY PLAN PRAGMA wal_autocheckpoint = 500", "PRAGMA wal_autocheckpoint"},
                                    {"EXPLAIN PRAGMA secure_delete = 0", "PRAGMA secure_delete"},
                                    {"EXPLAIN PRAGMA query_only = 1", "PRAGMA query_only"},
                                    {"-- nota\n/* c */ PRAGMA main.\"user_version\" = 3", "PRAGMA user_version"},
                                    {"UPDATE [Prova] SET [b] = 'y';\n  EXPLAIN PRAGMA application_id = 1",
                                     "PRAGMA application_id"},
                                    {"PRAGMA table_info([Prova])", ""},
                                    {"PRAGMA integrity_check", ""}}
                : std::vector<Caso>{{"SET lock_timeout = 0", "SET"},
                                    {"reset all", "RESET"},
                                    {"DELETE FROM [Prova] WHERE [a] = 9; discard all", "DISCARD"},
                                    {"UPDATE [Prova] SET [b] = 'y'; SELECT set_config('lock_timeout', '0', false)",
                                     "lock_timeout"},
                                    {"DO $$ BEGIN PERFORM set_config('search_path', 'pg_catalog', false); END $$",
                                     "search_path"},
                                    {"SHOW lock_timeout", ""},
                                    {"SELECT current_setting('search_path')", ""}};
    const auto impostazioni = [&] {
        QStringList l;
        for (const char* d : sulFile ? std::vector<const char*>{"PRAGMA wal_autocheckpoint", "PRAGMA secure_delete",
                                                                "PRAGMA query_only", "PRAGMA user_version",
                                                                "PRAGMA application_id"}
                                     : std::vector<const char*>{"SHOW lock_timeout", "SHOW search_path"})
            l << vb::AsText(cn->Scalar(QString::fromLatin1(d)));
        return l.join(u' ');
    };
    const QString prima = impostazioni();
    frmSql w;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.testo);
        const QString istruzione = QString::fromUtf8(k.istruzione);
        ui->messages.clear();
        w.txtSql->setPlainText(QString::fromUtf8(k.testo));
        ui->answer(vbYes);
        if (istruzione.isEmpty()) ui->answer(vbYes);
        w.Esegui();
        // A command is named by its word, a setting a function changed by its (lower-case) name.
        const QString rifiuto =
            istruzione.startsWith(QLatin1String("PRAGMA")) || istruzione == istruzione.toUpper()
                ? QStringLiteral("L'istruzione %1 non è ammessa: cambia le impostazioni della connessione "
                                 "all'archivio dell'azienda, che il programma tiene da sé.")
                      .arg(istruzione)
                : QStringLiteral("Le istruzioni non sono ammesse: cambiano l'impostazione %1 della connessione "
                                 "all'archivio dell'azienda, che il programma tiene da sé.")
                      .arg(istruzione);
        EXPECT_EQ(messaggi().join(u'\n').toStdString(),
                  (QStringList{kDomandaCopie, istruzione.isEmpty() ? kConferma : rifiuto}).join(u'\n').toStdString());
        EXPECT_EQ(impostazioni().toStdString(), prima.toStdString());
        EXPECT_EQ(conta(QStringLiteral(" WHERE [b] = 'y'")), 0);
        EXPECT_EQ(cn->TransactionLevel(), 0);
        EXPECT_EQ(cn->Execute(QStringLiteral("UPDATE [Prova] SET [b] = 'x' WHERE [a] = 1")), 1) << "the session writes";
    }
}

TEST_P(ConsoleSql, NoLasciaIDatiSiConfermaUnaVolta) {
    frmSql w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.grab().save(QDir::temp().filePath(QStringLiteral("frmSql.png"))));
    w.txtSql->setPlainText(QStringLiteral("UPDATE [Prova] SET [b] = 'y' WHERE [a] >= 2"));
    // While each question is shown no transaction is open: another user writes the table.
    const db::ConnectionPtr altro = openAgain();
    int livelli = 0, scritture = 0;
    ui->azione = [&](const QString& prompt) {
        livelli += cn->TransactionLevel();
        if (prompt == kConferma) scritture += int(altro->Execute(QStringLiteral("UPDATE [Prova] SET [b] = 'z' WHERE [a] = 1")));
    };
    ui->answer(vbYes);
    ui->answer(vbNo);
    w.Esegui();
    EXPECT_EQ(messaggi(), (QStringList{kDomandaCopie, kConferma}));
    EXPECT_EQ(conta(QStringLiteral(" WHERE [b] = 'y'")), 0);
    EXPECT_EQ(scritture, 1);
    // Yes: committed once; a second run leaves the same rows.
    ui->messages.clear();
    ui->answer(vbYes);
    ui->answer(vbYes);
    w.Esegui();
    EXPECT_EQ(messaggi(), (QStringList{kDomandaCopie, kConferma}));
    EXPECT_EQ(conta(QStringLiteral(" WHERE [b] = 'y'")), 2);
    EXPECT_EQ(conta(QStringLiteral(" WHERE [b] = 'z'")), 1);
    EXPECT_EQ(livelli, 0);
    EXPECT_EQ(cn->TransactionLevel(), 0);
    // An INSERT: exactly one row per Yes.
    w.txtSql->setPlainText(QStringLiteral("INSERT INTO [Prova] ([a], [b]) VALUES (9, 'n')"));
    ui->answer(vbYes);
    ui->answer(vbYes);
    w.Esegui();
    EXPECT_EQ(conta(QStringLiteral(" WHERE [a] = 9")), 1);
    altro->Close();
}

// Whatever a text leaves in its session stays there: a temporary table named like the
// company's (refused on the file kind, the session's own on the server) never takes the
// program's next save, which another workstation sees. An engine's refusal comes after an
// Italian sentence.
TEST_P(ConsoleSql, IlTestoNonToccaLaSessioneDelProgramma) {
    const bool sulFile = cn->kind() == db::Kind::SQLite;
    frmSql w;
    w.txtSql->setPlainText(QStringLiteral("CREATE TEMP TABLE [Prova] ([a] INTEGER, [b] TEXT)"));
    ui->answer(vbYes);
    if (!sulFile) ui->answer(vbYes);
    w.Esegui();
    EXPECT_EQ(messaggi().last().toStdString(),
              (sulFile ? QStringLiteral("L'istruzione CREATE TEMP TABLE Prova non è ammessa: i comandi agiscono sui dati "
                                        "dell'azienda e su nient'altro.")
                       : kConferma)
                  .toStdString());
    cn->Execute(QStringLiteral("INSERT INTO [Prova] ([a], [b]) VALUES (20, 'programma')"));
    const db::ConnectionPtr altro = openAgain();
    EXPECT_EQ(vb::CLng(altro->Scalar(QStringLiteral("SELECT count(*) FROM [Prova] WHERE [a] = 20"))), 1)
        << "the program's row went into the company's table";
    altro->Close();
    // A statement the engine refuses: its words after a sentence of ours.
    ui->messages.clear();
    w.txtSql->setPlainText(QStringLiteral("UPDATE [Nessuna] SET [c] = 1"));
    ui->answer(vbYes);
    w.Esegui();
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_TRUE(messaggi()[1].contains(QStringLiteral("\rUna tabella o una colonna indicata non esiste nell'archivio: ")))
        << messaggi()[1].toStdString();
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

TEST_P(ConsoleSql, DatiCambiatiDopoLaProva) {
    frmSql w;
    w.txtSql->setPlainText(QStringLiteral("UPDATE [Prova] SET [b] = 'y' WHERE [b] = 'x'"));
    const db::ConnectionPtr altro = openAgain();
    ui->azione = [&](const QString& prompt) {
        if (prompt == kConferma) altro->Execute(QStringLiteral("UPDATE [Prova] SET [b] = 'w' WHERE [a] = 1"));
    };
    ui->answer(vbYes);
    ui->answer(vbYes);
    w.Esegui();
    ASSERT_EQ(ui->messages.size(), 3u);
    EXPECT_TRUE(messaggi()[2].startsWith(QStringLiteral("I dati sono cambiati dopo la prova"))) << messaggi()[2].toStdString();
    EXPECT_EQ(conta(QStringLiteral(" WHERE [b] = 'y'")), 0);
    altro->Close();
}

TEST_P(ConsoleSql, ImportaConUnaRigaPerRiga) {
    frmSql w;
    // The comment ends at its line: only the row with a = 1 goes.
    ASSERT_TRUE(w.ImportaFile(file("DELETE FROM [Prova] -- tranne\r\nWHERE [a] = 1\r\n")));
    EXPECT_EQ(w.txtSql->toPlainText(), QStringLiteral("DELETE FROM [Prova] -- tranne\nWHERE [a] = 1"));
    ui->answer(vbYes);
    ui->answer(vbYes);
    w.Esegui();
    EXPECT_EQ(conta(), 2);
    EXPECT_EQ(conta(QStringLiteral(" WHERE [a] = 1")), 0);
    // Not UTF-8: read as Windows-1252.
    w.txtSql->clear();
    ASSERT_TRUE(w.ImportaFile(file("UPDATE [Prova] SET [b] = 'perch\xe8 \x80'")));
    EXPECT_EQ(w.txtSql->toPlainText(), QStringLiteral("UPDATE [Prova] SET [b] = 'perchè €'"));
    // Appended to the text already there, on a line of its own.
    ASSERT_TRUE(w.ImportaFile(file("WHERE [a] = 2")));
    EXPECT_EQ(w.txtSql->toPlainText(), QStringLiteral("UPDATE [Prova] SET [b] = 'perchè €'\nWHERE [a] = 2"));
    // The picker cancelled: nothing changes.
    const auto scegli = frmGestioneAziende::ScegliFile;
    frmGestioneAziende::ScegliFile = [](QWidget*, const QString&, const QString&) { return QString(); };
    w.Importa();
    frmGestioneAziende::ScegliFile = scegli;
    EXPECT_EQ(w.txtSql->toPlainText(), QStringLiteral("UPDATE [Prova] SET [b] = 'perchè €'\nWHERE [a] = 2"));
}

// The open company's own database chosen for the import: read through the engine, so
// the process keeps its lock and another program still sees what the company writes.
TEST(ConsoleSqlFile, ImportaIlDatabaseDellAziendaApertaTieneIlLock) {
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    const db::ConnectionPtr cn = db::Connection::CreateFile(f);
    mrc::objDB = std::make_shared<clsDB>();
    mrc::objDB->cn = cn;
    {
        frmSql w;
        EXPECT_EQ(test::ScrittureVisteDaAltri(cn, f, [&] {
                      EXPECT_TRUE(w.ImportaFile(f));
                      EXPECT_TRUE(w.txtSql->toPlainText().startsWith(QStringLiteral("SQLite format 3")));
                  }),
                  "");
    }
    EXPECT_TRUE(test::LockDelProcesso(f));
    mrc::objDB.reset();
    cn->Close();
}

RAVO_BOTH_KINDS(ConsoleSql);

} // namespace

namespace manutenzione_danneggiato {

QByteArray Contenuto(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A company file with a zeroed index page (the last good safety copy beside it): the
// check says what it found and never renews the copy from the damaged file. No to
// the recovery: nothing changes and the damaged company is not opened again. Yes:
// the file is rebuilt from its tables (every row), then copied and compacted as
// usual, and the company opened again.
TEST_F(Manutenzione, ArchivioDanneggiato) {
    const QString bak = home.filePath(QStringLiteral("ARCHIVI/DEMARCHI.BAK"));
    cn()->Execute(QStringLiteral("CREATE INDEX [ZavorraX] ON [Zavorra] ([x])"));
    const qint64 radice = vb::CLng(cn()->Scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'ZavorraX'")));
    const qint64 pagina = vb::CLng(cn()->Scalar(QStringLiteral("PRAGMA page_size")));
    mrc::objDB->DisconnettiDatabase();
    ASSERT_TRUE(murvex::CopiaArchivio(archivio, QStringLiteral("pw"), bak, true));
    const QByteArray buonaCopia = Contenuto(bak);
    ASSERT_TRUE(azzera(radice, pagina));
    const QByteArray guasto = Contenuto(archivio);
    for (const MsgBoxResult recupero : {vbNo, vbYes}) {
        SCOPED_TRACE(recupero == vbYes ? "recovered" : "left");
        ASSERT_TRUE(mrc::objDB->ConnettiDatabaseJet(Variant(archivio), Variant(QStringLiteral("pw")), true));
        ui.messages.clear();
        frmManutenzioneArchivi w;
        ui.answer(vbYes);
        ui.answer(recupero);
        w.Elabora();
        ASSERT_GE(ui.messages.size(), 3u) << messaggi().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(ui.messages[1].prompt.startsWith(QStringLiteral("L'archivio ") + archivio +
                                                     QStringLiteral(" è danneggiato (il controllo ha trovato: ")))
            << ui.messages[1].prompt.toStdString();
        EXPECT_TRUE(ui.messages[1].prompt.contains(QStringLiteral("La copia di sicurezza ") + bak +
                                                   QStringLiteral(" non viene sostituita.")));
        EXPECT_EQ(ui.messages[1].style & vbDefaultButton2, vbDefaultButton2);
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
        if (recupero == vbNo) {
            EXPECT_EQ(ui.messages.size(), 3u) << messaggi().join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(ui.messages[2].prompt.contains(QStringLiteral(" è danneggiato"))) << "not opened again";
            EXPECT_FALSE(cn() && cn()->IsOpen());
            EXPECT_EQ(Contenuto(bak), buonaCopia);
            EXPECT_EQ(Contenuto(archivio).mid(100), guasto.mid(100));
        } else {
            ASSERT_EQ(ui.messages.size(), 5u) << messaggi().join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(ui.messages[2].prompt.startsWith(QStringLiteral("Recupero di ") + archivio +
                                                         QStringLiteral(" completato")));
            EXPECT_EQ(messaggi()[3], QStringLiteral("CREAZIONE COPIA .BAK | Creata una copia di sicurezza ") + bak);
            EXPECT_TRUE(messaggi()[4].startsWith(QStringLiteral("COMPATTAZIONE | ")));
            ASSERT_TRUE(cn() && cn()->IsOpen());
            EXPECT_EQ(vb::CLng(cn()->Scalar(QStringLiteral("SELECT count(*) FROM [Zavorra]"))), 10);
            EXPECT_EQ(vb::AsText(cn()->Scalar(QStringLiteral("PRAGMA integrity_check"))), QStringLiteral("ok"));
            EXPECT_EQ(righe(bak), 10);
            EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("ARCHIVI/DEMARCHI-DANNEGGIATO.BAK"))));
        }
    }
}

// Opened from the refusal of a damaged company with no company open: the window works
// on the refused file (the tools that need the company off), names no .BAK when there
// is none, recovers and compacts it, and opens no company (the opening does it again).
TEST_F(Manutenzione, ArchivioRifiutatoAllApertura) {
    cn()->Execute(QStringLiteral("CREATE INDEX [ZavorraX] ON [Zavorra] ([x])"));
    const qint64 radice = vb::CLng(cn()->Scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'ZavorraX'")));
    const qint64 pagina = vb::CLng(cn()->Scalar(QStringLiteral("PRAGMA page_size")));
    mrc::objDB->DisconnettiDatabase();
    ASSERT_TRUE(azzera(radice, pagina));
    const QString bak = home.filePath(QStringLiteral("ARCHIVI/DEMARCHI.BAK"));
    ASSERT_FALSE(QFile::exists(bak));
    // The company of the program is none: the refused one was never opened.
    const QString rifiutato = archivio;
    mrc::ArchivioAzienda.clear();
    const std::shared_ptr<clsDB> oggetto = mrc::objDB;
    ui.messages.clear();
    frmManutenzioneArchivi w;
    w.setProperty("ArchivioRifiutato", rifiutato);
    EXPECT_FALSE(w.cmdRistruttura->isEnabled());
    EXPECT_FALSE(w.cmdRettificaPrimaNota->isEnabled());
    // As the user sees it, at its default size.
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(QDir::temp().filePath(QStringLiteral("frmManutenzioneArchivi-rifiutato.png"))));
    w.hide();
    ui.answer(vbYes);
    ui.answer(vbYes);
    w.Elabora();
    ASSERT_GE(ui.messages.size(), 2u) << messaggi().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui.messages[1].prompt.startsWith(QStringLiteral("L'archivio ") + rifiutato +
                                                 QStringLiteral(" è danneggiato (il controllo ha trovato: ")))
        << ui.messages[1].prompt.toStdString();
    EXPECT_FALSE(ui.messages[1].prompt.contains(QStringLiteral("La copia di sicurezza"))) << ui.messages[1].prompt.toStdString();
    EXPECT_TRUE(messaggi().last().startsWith(QStringLiteral("COMPATTAZIONE | "))) << messaggi().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(mrc::objDB, oggetto) << "the opening goes on with its own object";
    EXPECT_FALSE(cn() && cn()->IsOpen()) << "no company opened by the window";
    EXPECT_EQ(righe(rifiutato), 10);
    EXPECT_TRUE(db::ProblemaArchivio(rifiutato, QStringLiteral("pw")).isEmpty());
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
}

// A leaf page of the journal zeroed: Yes to the recovery keeps every line the other
// pages hold and says how many were lost and of which registrations; the company is
// opened again with them. The rows lost are in no file but the last good safety copy
// and the damaged file kept beside it: with a copy there, it stays byte for byte as it
// was, and the text names it; with none, none is made from the recovered file. No
// compaction follows.
TEST_F(Manutenzione, RecuperoDiUnaFogliaDellaPrimaNota) {
    for (const bool conCopia : {true, false}) {
        SCOPED_TRACE(conCopia ? "a safety copy beside" : "no safety copy");
        const QString bak = home.filePath(QStringLiteral("ARCHIVI/DEMARCHI.BAK"));
        usa(home.filePath(QStringLiteral("ARCHIVI")));
        QFile::remove(bak);
        QFile::remove(home.filePath(QStringLiteral("ARCHIVI/DEMARCHI-DANNEGGIATO.BAK")));
        scriviPrimaNota(1500);
        db::ResultSet rs;
        cn()->Query(QStringLiteral("SELECT pageno, ncell FROM dbstat WHERE name = 'Prima Nota' AND pagetype = 'leaf' "
                                   "ORDER BY pageno LIMIT 1 OFFSET 5"),
                    {}, rs);
        ASSERT_EQ(rs.rows, 1u);
        const qint64 foglia = rs.at(0, 0).toLong(), nellaFoglia = rs.at(0, 1).toLong();
        const qint64 pagina = vb::CLng(cn()->Scalar(QStringLiteral("PRAGMA page_size")));
        ASSERT_GT(nellaFoglia, 5);
        mrc::objDB->DisconnettiDatabase();
        if (conCopia) {
            ASSERT_TRUE(murvex::CopiaArchivio(archivio, QStringLiteral("pw"), bak, true));
        }
        const QByteArray buonaCopia = Contenuto(bak);
        ASSERT_EQ(buonaCopia.isEmpty(), !conCopia);
        ASSERT_TRUE(azzera(foglia, pagina));
        ASSERT_TRUE(mrc::objDB->ConnettiDatabaseJet(Variant(archivio), Variant(QStringLiteral("pw")), true));
        ui.messages.clear();
        frmManutenzioneArchivi w;
        ui.answer(vbYes);
        ui.answer(vbYes);
        w.Elabora();
        ASSERT_EQ(ui.messages.size(), 3u) << messaggi().join(QLatin1Char('\n')).toStdString();
        const QString esito = ui.messages[2].prompt;
        EXPECT_TRUE(esito.startsWith(QStringLiteral("Recupero di ") + archivio + QStringLiteral(" completato"))) << esito.toStdString();
        const QString danneggiato = home.filePath(QStringLiteral("ARCHIVI/DEMARCHI-DANNEGGIATO.BAK"));
        EXPECT_TRUE(esito.endsWith(
            conCopia ? QStringLiteral("\r\rLa copia di sicurezza ") + bak +
                           QStringLiteral(" non viene sostituita con l'archivio recuperato: è l'ultima copia completa "
                                          "dell'archivio. Il file danneggiato resta come ") + danneggiato + QLatin1Char('.')
                     : QStringLiteral("\r\rDall'archivio recuperato non viene creata la copia di sicurezza ") + bak +
                           QStringLiteral(": il file danneggiato, com'era, resta come ") + danneggiato + QLatin1Char('.')))
            << esito.toStdString();
        EXPECT_EQ(Contenuto(bak), buonaCopia) << "the last good copy as it was";
        EXPECT_EQ(QFileInfo::exists(bak), conCopia);
        EXPECT_TRUE(QFileInfo::exists(danneggiato));
        ASSERT_TRUE(cn() && cn()->IsOpen());
        const long restano = vb::CLng(cn()->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]")));
        EXPECT_EQ(restano, 1500 - nellaFoglia);
        QStringList perdute;
        for (int i = 0; i < 1500; i += 2) {
            const QString n = QStringLiteral("%1").arg(i / 2 + 1, 5, 10, QLatin1Char('0'));
            if (vb::CLng(cn()->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = ?"), {Variant(n)})) < 2)
                perdute << n;
        }
        ASSERT_FALSE(perdute.isEmpty());
        EXPECT_TRUE(esito.contains(QStringLiteral("[Prima Nota]: ") + vb::Format(Variant(double(restano)), QStringLiteral("#,##0")) +
                                   QStringLiteral(" righe recuperate, %1 perdute (NumeroRegistrazione: ").arg(nellaFoglia) +
                                   perdute.mid(0, 20).join(QStringLiteral(", "))))
            << esito.toStdString();
        EXPECT_TRUE(esito.contains(QStringLiteral("Tutte le righe delle altre "))) << esito.toStdString();
        EXPECT_EQ(vb::AsText(cn()->Scalar(QStringLiteral("PRAGMA integrity_check"))), QStringLiteral("ok"));
        if (conCopia) {
            // The copy still holds every line, the lost ones too.
            const db::ConnectionPtr c = db::Connection::OpenFileWithoutLog(bak, QStringLiteral("pw"));
            EXPECT_EQ(vb::CLng(c->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]"))), 1500);
            c->Close();
        }
    }
}

// The repair as the user watches it: the window at its default size, its status bar
// at the repair's steps shows the step's text with a figure that only grows, never cut,
// and the bar ends with the repair's closing text.
TEST_F(Manutenzione, AvanzamentoDelRecupero) {
    scriviPrimaNota(3000);
    db::ResultSet rs;
    cn()->Query(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Prima Nota' AND pagetype = 'leaf' "
                               "ORDER BY pageno LIMIT 1 OFFSET 5"),
                {}, rs);
    ASSERT_EQ(rs.rows, 1u);
    const qint64 foglia = rs.at(0, 0).toLong();
    const qint64 pagina = vb::CLng(cn()->Scalar(QStringLiteral("PRAGMA page_size")));
    mrc::objDB->DisconnettiDatabase();
    ASSERT_TRUE(azzera(foglia, pagina));
    ASSERT_TRUE(mrc::objDB->ConnettiDatabaseJet(Variant(archivio), Variant(QStringLiteral("pw")), true));
    frmManutenzioneArchivi w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    StatusBarPanel* pannello = w.stbStato->Panel(QStringLiteral("pnlMessaggi"));
    if (!pannello) pannello = w.stbStato->Panel(1);
    ASSERT_NE(pannello, nullptr);
    struct Visto {
        QString passo, testo;
        bool tagliato = false;
    };
    std::vector<Visto> visti;
    // The steps the repair names on the window's thread: the bar as it is there, painted.
    clsMurvex::PassoAllineamento = [&](const char* passo) {
        if (QThread::currentThread() != w.thread()) return;
        bool tagliato = false;
        for (const QLabel* l : pannello->findChildren<QLabel*>()) tagliato = tagliato || !l->toolTip().isEmpty();
        visti.push_back({QString::fromLatin1(passo), pannello->Text(), tagliato});
        if (qstrcmp(passo, "ricostruita") == 0) {
            EXPECT_TRUE(w.grab().save(test::CartellaImmagini() + QStringLiteral("/frmManutenzioneArchiviRecupero.png")));
        }
    };
    // The longest captions the repair gives of the program's own tables and indexes fit
    // the bar at the window's default size.
    {
        db::ResultSet nomi;
        cn()->Query(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'index') AND sql IS NOT NULL"), {},
                    nomi);
        const QLabel* testo = pannello->findChildren<QLabel*>().last();
        for (size_t r = 0; r < nomi.rows; ++r)
            for (const char* passo : {"Ricostruzione dell'indice [", "Lettura degli indici di [", "Copia della tabella ["}) {
                const QString t = QString::fromUtf8(passo) + nomi.at(r, 0).toString() + QStringLiteral("] - 99%");
                EXPECT_LE(testo->fontMetrics().horizontalAdvance(t), testo->width()) << t.toStdString();
            }
    }
    // The kept copy at the start, as the bar shows it each time the window's events are
    // seen to: its figure moves while it copies, and the window is grabbed past its first.
    static const QRegularExpression copia(QStringLiteral("^Copia del file danneggiato - ([0-9]+)%$"));
    std::vector<int> figureCopia;
    bool copiaTagliata = false;
    QTimer campione;
    campione.setInterval(0);
    QObject::connect(&campione, &QTimer::timeout, [&] {
        const QRegularExpressionMatch m = copia.match(pannello->Text());
        if (!m.hasMatch() || (!figureCopia.empty() && figureCopia.back() == m.captured(1).toInt())) return;
        figureCopia.push_back(m.captured(1).toInt());
        for (const QLabel* l : pannello->findChildren<QLabel*>()) copiaTagliata = copiaTagliata || !l->toolTip().isEmpty();
        if (figureCopia.size() == 2) {
            EXPECT_TRUE(w.grab().save(test::CartellaImmagini() + QStringLiteral("/frmManutenzioneArchiviCopia.png")));
        }
    });
    campione.start();
    ui.answer(vbYes);
    ui.answer(vbYes);
    w.Elabora();
    campione.stop();
    clsMurvex::PassoAllineamento = nullptr;
    ASSERT_GE(ui.messages.size(), 3u) << messaggi().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui.messages[2].prompt.startsWith(QStringLiteral("Recupero di ") + archivio + QStringLiteral(" completato")))
        << ui.messages[2].prompt.toStdString();
    {
        QStringList viste;
        for (int n : figureCopia) viste << QString::number(n);
        EXPECT_GE(figureCopia.size(), 2u) << "the copy's figure stood still: " << viste.join(u' ').toStdString();
        EXPECT_TRUE(std::is_sorted(figureCopia.begin(), figureCopia.end())) << viste.join(u' ').toStdString();
        EXPECT_FALSE(copiaTagliata);
    }
    static const QRegularExpression figura(QStringLiteral("^.+ - ([0-9]+)%$"));
    QStringList passi;
    int prima = -1;
    for (const Visto& v : visti) {
        passi << v.passo;
        const QRegularExpressionMatch m = figura.match(v.testo);
        ASSERT_TRUE(m.hasMatch()) << v.passo.toStdString() << ": " << v.testo.toStdString();
        EXPECT_GE(m.captured(1).toInt(), prima) << v.passo.toStdString() << ": " << v.testo.toStdString();
        prima = m.captured(1).toInt();
        EXPECT_FALSE(v.tagliato) << v.passo.toStdString() << ": " << v.testo.toStdString();
    }
    for (const char* p : {"conservata", "controllo", "ricostruita", "controllata", "sostituzione"})
        EXPECT_TRUE(passi.contains(QString::fromLatin1(p))) << p << " in " << passi.join(u' ').toStdString();
}

// The check before the compaction and the compaction itself as the user watches them on
// a company of some megabytes: each shows its text with a figure that only grows and
// reaches the middle of the bar, never cut at the window's default size; the bar is
// emptied at the end.
TEST_F(Manutenzione, AvanzamentoDelControlloEDellaCompattazione) {
    scriviPrimaNota(9000);
    cn()->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const qint64 dimensione = QFileInfo(archivio).size();
    EXPECT_GT(dimensione, 2000000);
    EXPECT_LT(dimensione, 4000000);
    frmManutenzioneArchivi w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    StatusBarPanel* pannello = w.stbStato->Panel(QStringLiteral("pnlMessaggi"));
    if (!pannello) pannello = w.stbStato->Panel(1);
    ASSERT_NE(pannello, nullptr);
    struct Fase {
        const char* testo;
        const char* immagine;
        std::vector<int> figure;
        bool tagliato = false, ritratta = false;
    };
    Fase fasi[] = {{"Controllo dell'archivio", "frmManutenzioneArchiviControllo.png", {}},
                   {"Compattamento dell'archivio", "frmManutenzioneArchiviCompattazione.png", {}}};
    static const QRegularExpression figura(QStringLiteral("^(.+) - ([0-9]+)%$"));
    int ultima = -1; // the phase of the last text seen
    // What the bar shows each time the window's events are seen to, as its user sees it.
    QTimer campione;
    campione.setInterval(0);
    QObject::connect(&campione, &QTimer::timeout, [&] {
        const QRegularExpressionMatch m = figura.match(pannello->Text());
        if (!m.hasMatch()) return;
        for (int f = 0; f < 2; ++f) {
            Fase& fase = fasi[f];
            if (m.captured(1) != QString::fromUtf8(fase.testo)) continue;
            if (f < ultima) fase.ritratta = true;
            ultima = f;
            const int n = m.captured(2).toInt();
            if (!fase.figure.empty() && fase.figure.back() == n) return;
            const bool primaAMeta = std::none_of(fase.figure.begin(), fase.figure.end(), [](int x) { return x >= 40; });
            fase.figure.push_back(n);
            for (const QLabel* l : pannello->findChildren<QLabel*>()) fase.tagliato = fase.tagliato || !l->toolTip().isEmpty();
            if (primaAMeta && n >= 40 && n < 90) {
                EXPECT_TRUE(w.grab().save(test::CartellaImmagini() + QLatin1Char('/') + QLatin1String(fase.immagine)));
            }
        }
    });
    campione.start();
    ui.answer(vbYes);
    w.Elabora();
    campione.stop();
    ASSERT_EQ(ui.messages.size(), 3u) << messaggi().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messaggi()[2].startsWith(QStringLiteral("COMPATTAZIONE | "))) << messaggi()[2].toStdString();
    for (const Fase& fase : fasi) {
        SCOPED_TRACE(fase.testo);
        QStringList viste;
        for (int n : fase.figure) viste << QString::number(n);
        EXPECT_GE(fase.figure.size(), 5u) << viste.join(u' ').toStdString();
        EXPECT_TRUE(std::is_sorted(fase.figure.begin(), fase.figure.end())) << viste.join(u' ').toStdString();
        EXPECT_TRUE(std::any_of(fase.figure.begin(), fase.figure.end(), [](int n) { return n >= 40 && n < 90; }))
            << viste.join(u' ').toStdString();
        EXPECT_FALSE(fase.tagliato);
        EXPECT_FALSE(fase.ritratta) << "the check's text seen again after the compaction's";
    }
    EXPECT_EQ(pannello->Text(), QStringLiteral("Pronto")) << "the bar emptied at the end";
}

// The root of the chart of accounts written over by one of its own leaves: every page
// reads and yet most accounts are out of the tree. The recovery takes them back through
// the table's indexes or counts them lost, never "nessuna perduta"; the last good safety
// copy is kept before it under a name of its own, which the text gives and which a later
// maintenance (the file now sound, its copy renewed) leaves as it was.
// A chart of 318 accounts, a good copy of it at `bak`, then the chart's root written over
// by one of its middle leaves (the other leaves still in the file, the indexes whole).
void RadiceDelPianoSopraUnaSuaFoglia(const QString& archivio, const QString& bak, long& prima, QByteArray& buonaCopia) {
    const auto cn = [] { return mrc::ConnessioneAziendaAttiva(); };
    cn()->BeginTrans();
    for (int i = 0; i < 318; ++i)
        cn()->Execute(QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) "
                                     "VALUES (?, ?, ?, ?)"),
                      {Variant(QStringLiteral("%1").arg(i / 50 + 1, 2, 10, QLatin1Char('0'))),
                       Variant(QStringLiteral("%1").arg(i / 10 % 5 + 1, 2, 10, QLatin1Char('0'))),
                       Variant(QStringLiteral("%1").arg(i % 10 + 1, 3, 10, QLatin1Char('0'))),
                       Variant(QStringLiteral("Conto numero %1 del piano della ditta").arg(i))});
    cn()->CommitTrans();
    prima = vb::CLng(cn()->Scalar(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti]")));
    db::ResultSet rs;
    cn()->Query(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Piano Dei Conti' AND pagetype = 'leaf' ORDER BY path"),
                {}, rs);
    ASSERT_GE(rs.rows, 3u);
    const qint64 foglia = rs.at(rs.rows / 2, 0).toLong();
    const qint64 radice =
        vb::CLng(cn()->Scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Piano Dei Conti'")));
    const qint64 pagina = vb::CLng(cn()->Scalar(QStringLiteral("PRAGMA page_size")));
    mrc::objDB->DisconnettiDatabase();
    ASSERT_TRUE(murvex::CopiaArchivio(archivio, QStringLiteral("pw"), bak, true));
    buonaCopia = Contenuto(bak);
    {
        QFile f(archivio);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek((foglia - 1) * pagina));
        const QByteArray b = f.read(pagina);
        ASSERT_TRUE(f.seek((radice - 1) * pagina));
        ASSERT_EQ(f.write(b), pagina);
    }
}

TEST_F(Manutenzione, CopiaConservataPrimaDelRecupero) {
    const QString bak = home.filePath(QStringLiteral("ARCHIVI/DEMARCHI.BAK"));
    const QString conservata = home.filePath(QStringLiteral("ARCHIVI/DEMARCHI-PRIMA-DEL-RECUPERO.BAK"));
    long prima = 0;
    QByteArray buonaCopia;
    RadiceDelPianoSopraUnaSuaFoglia(archivio, bak, prima, buonaCopia);
    ASSERT_FALSE(HasFailure());
    ui.messages.clear();
    {
        frmManutenzioneArchivi w;
        ui.answer(vbYes);
        ui.answer(vbYes);
        w.Elabora();
    }
    ASSERT_GE(ui.messages.size(), 3u) << messaggi().join(QLatin1Char('\n')).toStdString();
    const QString esito = ui.messages[2].prompt;
    EXPECT_TRUE(esito.startsWith(QStringLiteral("Recupero di ") + archivio + QStringLiteral(" completato"))) << esito.toStdString();
    EXPECT_TRUE(esito.contains(QStringLiteral("L'ultima copia di sicurezza, com'era prima del recupero, resta come ") +
                               conservata + QStringLiteral(": nessuna manutenzione la sostituisce")))
        << esito.toStdString();
    EXPECT_EQ(Contenuto(conservata), buonaCopia);
    ASSERT_TRUE(cn() && cn()->IsOpen());
    const long conti = vb::CLng(cn()->Scalar(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti]")));
    if (conti < prima) {
        // Rows missing: said, and the last good copy not replaced.
        EXPECT_FALSE(esito.contains(QStringLiteral("nessuna perduta"))) << esito.toStdString();
        EXPECT_EQ(Contenuto(bak), buonaCopia);
    }
    // The accounts out of the tree taken back through the indexes, which still name them.
    EXPECT_EQ(conti, prima) << esito.toStdString();
    EXPECT_TRUE(esito.contains(QStringLiteral("Tutte le righe delle "))) << esito.toStdString();
    EXPECT_FALSE(esito.contains(QStringLiteral("perdute"))) << esito.toStdString();
    // A later maintenance of the sound file renews the copy, never the one kept.
    ui.messages.clear();
    {
        frmManutenzioneArchivi w;
        ui.answer(vbYes);
        w.Elabora();
    }
    EXPECT_EQ(messaggi().value(1), QStringLiteral("CREAZIONE COPIA .BAK | Creata una copia di sicurezza ") + bak)
        << messaggi().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Contenuto(conservata), buonaCopia);
}

// A last good copy that cannot be kept under a name of its own (every free name taken):
// a recovery that counts itself complete still does not replace it, and says why.
TEST_F(Manutenzione, CopiaNonConservabileNonVieneSostituita) {
    const QString bak = home.filePath(QStringLiteral("ARCHIVI/DEMARCHI.BAK"));
    long prima = 0;
    QByteArray buonaCopia;
    RadiceDelPianoSopraUnaSuaFoglia(archivio, bak, prima, buonaCopia);
    ASSERT_FALSE(HasFailure());
    for (int n = 1; n < 1000; ++n)
        ASSERT_TRUE(ScritturaFile::Scrivi(home.filePath(QStringLiteral("ARCHIVI/DEMARCHI-PRIMA-DEL-RECUPERO%1.BAK")
                                                            .arg(n == 1 ? QString() : QStringLiteral("-%1").arg(n))),
                                          QByteArray("altro")));
    ui.messages.clear();
    {
        frmManutenzioneArchivi w;
        ui.answer(vbYes);
        ui.answer(vbYes);
        w.Elabora();
    }
    ASSERT_GE(ui.messages.size(), 3u) << messaggi().join(QLatin1Char('\n')).toStdString();
    const QString esito = ui.messages[2].prompt;
    EXPECT_TRUE(esito.startsWith(QStringLiteral("Recupero di ") + archivio + QStringLiteral(" completato"))) << esito.toStdString();
    EXPECT_TRUE(esito.contains(QStringLiteral("La copia di sicurezza ") + bak +
                               QStringLiteral(" non viene sostituita con l'archivio recuperato: non è stato possibile "
                                              "conservarla con un nome suo prima del recupero.")))
        << esito.toStdString();
    EXPECT_EQ(ui.messages.size(), 3u) << messaggi().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Contenuto(bak), buonaCopia);
    ASSERT_TRUE(cn() && cn()->IsOpen());
    EXPECT_EQ(vb::CLng(cn()->Scalar(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti]"))), prima);
}

// The maintenance over damages of several kinds, the last good copy beside: the copy
// made before the recovery is kept whole under its name of its own every time; whenever
// the recovered company lacks a row the company held, the last good copy is not replaced
// either, and the text never says that every row came back.
TEST_F(Manutenzione, CopiaNonRinnovataQuandoMancanoRighe) {
    struct Caso {
        const char* cosa;
        const char* pagina; // the page written over: a statement giving its number
        const char* da;     // the page written there, or none (zeroed)
    };
    const std::vector<Caso> casi{
        {"the chart's root by its own leaf", "SELECT rootpage FROM sqlite_master WHERE name = 'Piano Dei Conti'",
         "SELECT pageno FROM dbstat WHERE name = 'Piano Dei Conti' AND pagetype = 'leaf' ORDER BY path LIMIT 1 OFFSET 2"},
        {"a leaf of the chart by its twin's",
         "SELECT pageno FROM dbstat WHERE name = 'Piano Dei Conti' AND pagetype = 'leaf' ORDER BY path LIMIT 1 OFFSET 1",
         "SELECT pageno FROM dbstat WHERE name = 'Piano Dei Conti Mod Semplificati' AND pagetype = 'leaf' ORDER BY path "
         "LIMIT 1 OFFSET 1"},
        {"a leaf of the chart zeroed",
         "SELECT pageno FROM dbstat WHERE name = 'Piano Dei Conti' AND pagetype = 'leaf' ORDER BY path LIMIT 1 OFFSET 1",
         nullptr},
        {"a leaf of the schema by another",
         "SELECT pageno FROM dbstat WHERE name = 'sqlite_schema' AND pagetype = 'leaf' ORDER BY path LIMIT 1 OFFSET 3",
         "SELECT pageno FROM dbstat WHERE name = 'sqlite_schema' AND pagetype = 'leaf' ORDER BY path LIMIT 1 OFFSET 4"},
    };
    const QString bak = home.filePath(QStringLiteral("ARCHIVI/DEMARCHI.BAK"));
    const QString conservata = home.filePath(QStringLiteral("ARCHIVI/DEMARCHI-PRIMA-DEL-RECUPERO.BAK"));
    const auto conteggi = [&] {
        std::map<QString, long> v;
        db::ResultSet rs;
        cn()->Query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' AND "
                                   "name NOT LIKE '%(righe messe da parte)'"),
                    {}, rs);
        for (size_t r = 0; r < rs.rows; ++r)
            v[rs.at(r, 0).toString()] =
                vb::CLng(cn()->Scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(rs.at(r, 0).toString())));
        return v;
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        usa(home.filePath(QStringLiteral("ARCHIVI")));
        for (const QString& f : QDir(home.filePath(QStringLiteral("ARCHIVI"))).entryList({QStringLiteral("*.BAK")}))
            QFile::remove(home.filePath(QStringLiteral("ARCHIVI/") + f));
        cn()->BeginTrans();
        for (int i = 0; i < 318; ++i)
            for (const char* t : {"Piano Dei Conti", "Piano Dei Conti Mod Semplificati"})
                cn()->Execute(QStringLiteral("INSERT INTO [%1] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) "
                                             "VALUES (?, ?, ?, ?)")
                                  .arg(QString::fromLatin1(t)),
                              {Variant(QStringLiteral("%1").arg(i / 50 + 1, 2, 10, QLatin1Char('0'))),
                               Variant(QStringLiteral("%1").arg(i / 10 % 5 + 1, 2, 10, QLatin1Char('0'))),
                               Variant(QStringLiteral("%1").arg(i % 10 + 1, 3, 10, QLatin1Char('0'))),
                               Variant(QStringLiteral("Conto %1 di %2").arg(i).arg(QString::fromLatin1(t)))});
        cn()->CommitTrans();
        const std::map<QString, long> prima = conteggi();
        const qint64 dove = vb::CLng(cn()->Scalar(QString::fromLatin1(c.pagina)));
        const qint64 da = c.da ? vb::CLng(cn()->Scalar(QString::fromLatin1(c.da))) : 0;
        ASSERT_GT(dove, 1);
        ASSERT_TRUE(!c.da || (da > 1 && da != dove));
        const qint64 pagina = vb::CLng(cn()->Scalar(QStringLiteral("PRAGMA page_size")));
        mrc::objDB->DisconnettiDatabase();
        ASSERT_TRUE(murvex::CopiaArchivio(archivio, QStringLiteral("pw"), bak, true));
        const QByteArray buonaCopia = Contenuto(bak);
        {
            QFile f(archivio);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray b(int(pagina), '\0');
            if (da) {
                ASSERT_TRUE(f.seek((da - 1) * pagina));
                b = f.read(pagina);
            }
            ASSERT_TRUE(f.seek((dove - 1) * pagina));
            ASSERT_EQ(f.write(b), pagina);
        }
        ui.messages.clear();
        {
            frmManutenzioneArchivi w;
            ui.answer(vbYes);
            ui.answer(vbYes);
            w.Elabora();
        }
        ASSERT_GE(ui.messages.size(), 3u) << messaggi().join(QLatin1Char('\n')).toStdString();
        const QString esito = ui.messages[2].prompt;
        EXPECT_EQ(Contenuto(conservata), buonaCopia) << esito.toStdString();
        ASSERT_TRUE(cn() && cn()->IsOpen()) << messaggi().join(QLatin1Char('\n')).toStdString();
        const std::map<QString, long> dopo = conteggi();
        QStringList mancano;
        for (const auto& [t, n] : prima)
            if (!dopo.count(t) || dopo.at(t) < n) mancano << t;
        if (!mancano.isEmpty()) {
            EXPECT_EQ(Contenuto(bak), buonaCopia) << mancano.join(u',').toStdString();
            EXPECT_EQ(ui.messages.size(), 3u) << "no copy, no compaction: " << messaggi().join(QLatin1Char('\n')).toStdString();
            for (const QString& t : mancano)
                EXPECT_TRUE(esito.contains(QLatin1Char('[') + t + QStringLiteral("]: "))) << t.toStdString() << ": " << esito.toStdString();
        }
    }
}

// Rows gone from the company since the last good copy, then a damage the recovery
// mends whole by the file alone (an index's root zeroed): the window holds the result to
// the copy kept before the recovery, says the table with both counts and the copy's date,
// and renews no copy from it.
TEST_F(Manutenzione, RecuperoConfrontatoConLUltimaCopia) {
    const QString bak = home.filePath(QStringLiteral("ARCHIVI/DEMARCHI.BAK"));
    usa(home.filePath(QStringLiteral("ARCHIVI")));
    for (const QString& f : QDir(home.filePath(QStringLiteral("ARCHIVI"))).entryList({QStringLiteral("*.BAK")}))
        QFile::remove(home.filePath(QStringLiteral("ARCHIVI/") + f));
    cn()->BeginTrans();
    for (int i = 0; i < 318; ++i)
        cn()->Execute(QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) "
                                     "VALUES (?, ?, ?, ?)"),
                      {Variant(QStringLiteral("%1").arg(i / 50 + 1, 2, 10, QLatin1Char('0'))),
                       Variant(QStringLiteral("%1").arg(i / 10 % 5 + 1, 2, 10, QLatin1Char('0'))),
                       Variant(QStringLiteral("%1").arg(i % 10 + 1, 3, 10, QLatin1Char('0'))),
                       Variant(QStringLiteral("Conto %1").arg(i))});
    cn()->CommitTrans();
    const long nellaCopia = vb::CLng(cn()->Scalar(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti]")));
    mrc::objDB->DisconnettiDatabase();
    ASSERT_TRUE(murvex::CopiaArchivio(archivio, QStringLiteral("pw"), bak, true));
    const QByteArray buonaCopia = Contenuto(bak);
    usa(home.filePath(QStringLiteral("ARCHIVI")));
    cn()->Execute(QStringLiteral("DELETE FROM [Piano Dei Conti] WHERE rowid NOT IN (SELECT rowid FROM [Piano Dei Conti] "
                                 "ORDER BY rowid LIMIT 12)"));
    const qint64 radice = vb::CLng(
        cn()->Scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Piano Dei Conti_Codice'")));
    const qint64 pagina = vb::CLng(cn()->Scalar(QStringLiteral("PRAGMA page_size")));
    mrc::objDB->DisconnettiDatabase();
    {
        QFile f(archivio);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek((radice - 1) * pagina));
        ASSERT_EQ(f.write(QByteArray(int(pagina), '\0')), pagina);
    }
    ui.messages.clear();
    {
        frmManutenzioneArchivi w;
        ui.answer(vbYes);
        ui.answer(vbYes);
        w.Elabora();
    }
    ASSERT_GE(ui.messages.size(), 3u) << messaggi().join(QLatin1Char('\n')).toStdString();
    const QString esito = ui.messages[2].prompt;
    EXPECT_TRUE(esito.contains(QStringLiteral("[Piano Dei Conti]: 12 righe recuperate, l'ultima copia di sicurezza del ") +
                               QFileInfo(home.filePath(QStringLiteral("ARCHIVI/DEMARCHI-PRIMA-DEL-RECUPERO.BAK")))
                                   .lastModified()
                                   .toString(QStringLiteral("dd/MM/yyyy")) +
                               QStringLiteral(" ne ha ") + vb::Format(Variant(double(nellaCopia)), QStringLiteral("#,##0"))))
        << esito.toStdString();
    EXPECT_FALSE(esito.contains(QStringLiteral("nessuna perduta"))) << esito.toStdString();
    EXPECT_EQ(Contenuto(bak), buonaCopia) << esito.toStdString();
    EXPECT_EQ(ui.messages.size(), 3u) << "no copy, no compaction: " << messaggi().join(QLatin1Char('\n')).toStdString();
}

// A leaf of an index written over by a leaf of another table's index, in the company's
// own tables (the places and the journal): the recovery judges the index damaged and
// rebuilds it, sets no row of the table aside and counts none lost; every row comes back,
// so the last good safety copy is renewed and the file compacted as usual.
TEST_F(Manutenzione, RecuperoDiUnaFogliaDiIndiceEstranea) {
    struct Caso {
        const char* indice;
        const char* altro;
        const char* tabella;
    };
    for (const Caso& c : {Caso{"Localita_Localita", "Prima Nota_DataRegistrazione", "Localita"},
                          Caso{"Prima Nota_DataRegistrazione", "Localita_Localita", "Prima Nota"}}) {
        SCOPED_TRACE(c.indice);
        usa(home.filePath(QStringLiteral("ARCHIVI")));
        cn()->BeginTrans();
        for (int i = 0; i < 3000; ++i)
            cn()->Execute(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                                         "[DareAvere], [ContoPrimaNota], [ImportoMovimento], [DataRegistrazione]) "
                                         "VALUES (?, '', '001', ?, '0601001', ?, ?)"),
                          {Variant(QStringLiteral("%1").arg(i / 2 + 1, 5, 10, QLatin1Char('0'))),
                           Variant(QString(i % 2 ? QStringLiteral("A") : QStringLiteral("D"))), Variant(100.0 + i),
                           Variant(QDate(2024, 1, 1).addDays(i / 10).toString(Qt::ISODate))});
        cn()->CommitTrans();
        const auto foglie = [&](const char* nome) {
            db::ResultSet rs;
            cn()->Query(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY path"),
                        {Variant(QString::fromLatin1(nome))}, rs);
            std::vector<qint64> v;
            for (size_t r = 0; r < rs.rows; ++r) v.push_back(rs.at(r, 0).toLong());
            return v;
        };
        const std::vector<qint64> proprie = foglie(c.indice), altrui = foglie(c.altro);
        ASSERT_GT(proprie.size(), 4u);
        ASSERT_GT(altrui.size(), 4u);
        const QString conta = QStringLiteral("SELECT count(*) FROM [%1]").arg(QString::fromLatin1(c.tabella));
        const long righe = vb::CLng(cn()->Scalar(conta));
        ASSERT_GT(righe, 1000);
        const qint64 pagina = vb::CLng(cn()->Scalar(QStringLiteral("PRAGMA page_size")));
        mrc::objDB->DisconnettiDatabase();
        {
            QFile f(archivio);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.seek((altrui[altrui.size() / 2] - 1) * pagina));
            const QByteArray estranea = f.read(pagina);
            ASSERT_TRUE(f.seek((proprie[proprie.size() / 2] - 1) * pagina));
            ASSERT_EQ(f.write(estranea), pagina);
        }
        ASSERT_TRUE(mrc::objDB->ConnettiDatabaseJet(Variant(archivio), Variant(QStringLiteral("pw")), true));
        ui.messages.clear();
        frmManutenzioneArchivi w;
        ui.answer(vbYes);
        ui.answer(vbYes);
        w.Elabora();
        ASSERT_EQ(ui.messages.size(), 5u) << messaggi().join(QLatin1Char('\n')).toStdString();
        const QString esito = ui.messages[2].prompt;
        EXPECT_TRUE(esito.contains(QStringLiteral("[%1]: %2 righe recuperate, nessuna perduta; ricostruito l'indice %3, "
                                                  "illeggibile o discorde dalla tabella")
                                       .arg(QString::fromLatin1(c.tabella),
                                            vb::Format(Variant(double(righe)), QStringLiteral("#,##0")),
                                            QString::fromLatin1(c.indice))))
            << esito.toStdString();
        EXPECT_FALSE(esito.contains(QStringLiteral("messe da parte"))) << esito.toStdString();
        EXPECT_FALSE(esito.contains(QStringLiteral(" perdute"))) << esito.toStdString();
        EXPECT_EQ(messaggi()[3], QStringLiteral("CREAZIONE COPIA .BAK | Creata una copia di sicurezza ") +
                                     home.filePath(QStringLiteral("ARCHIVI/DEMARCHI.BAK")));
        ASSERT_TRUE(cn() && cn()->IsOpen());
        EXPECT_EQ(vb::CLng(cn()->Scalar(conta)), righe);
        EXPECT_EQ(vb::AsText(cn()->Scalar(QStringLiteral("PRAGMA integrity_check"))), QStringLiteral("ok"));
    }
}

// Writes rows into another company file and dies with its log beside it.
RAVO_SECONDA_POSTAZIONE(ManutenzioneScriveEMuore) {
    cn->Execute(QStringLiteral("CREATE TABLE [Altrui] ([x] TEXT)"));
    for (int i = 0; i < 20; ++i) cn->Execute(QStringLiteral("INSERT INTO [Altrui] VALUES ('altrui')"));
    ::_exit(0);
}

// Another company's log beside the company file (put there by hand after a crash,
// without any record that could prove it either way): the maintenance names both files and neither compacts nor copies the file, nor
// opens the company again; the file and the log stay as they were.
TEST_F(Manutenzione, LogDiUnAltroArchivio) {
    const QString bak = home.filePath(QStringLiteral("ARCHIVI/DEMARCHI.BAK"));
    mrc::objDB->DisconnettiDatabase();
    const QString altro = home.filePath(QStringLiteral("ARCHIVI/ALTARCHI.MDB"));
    ASSERT_TRUE(QFile::copy(home.filePath(QStringLiteral("Ravo.mdb")), altro));
    {
        test::SecondaPostazione s(altro, "ManutenzioneScriveEMuore");
        s.Esito();
    }
    ASSERT_GT(QFileInfo(altro + QStringLiteral("-wal")).size(), 32);
    ASSERT_TRUE(mrc::objDB->ConnettiDatabaseJet(Variant(archivio), Variant(QStringLiteral("pw")), true));
    frmManutenzioneArchivi w;
    ui.answer(vbYes);
    // Put beside it once the company is closed for the maintenance.
    mrc::objDB->DisconnettiDatabase();
    QFile::remove(archivio + QStringLiteral("-wal"));
    ASSERT_TRUE(QFile::copy(altro + QStringLiteral("-wal"), archivio + QStringLiteral("-wal")));
    const QByteArray file = Contenuto(archivio), log = Contenuto(archivio + QStringLiteral("-wal"));
    w.Elabora();
    ASSERT_EQ(ui.messages.size(), 3u) << messaggi().join(QLatin1Char('\n')).toStdString();
    for (size_t i : {size_t(1), size_t(2)}) {
        EXPECT_TRUE(ui.messages[i].prompt.startsWith(QStringLiteral("Non è possibile stabilire se il file ") + archivio +
                                                     QStringLiteral("-wal accanto all'archivio ") + archivio))
            << ui.messages[i].prompt.toStdString();
    }
    EXPECT_FALSE(QFile::exists(bak));
    EXPECT_EQ(Contenuto(archivio), file);
    EXPECT_EQ(Contenuto(archivio + QStringLiteral("-wal")), log);
    EXPECT_FALSE(cn() && cn()->IsOpen());
}

// The company file cut to half, which the engine refuses at its first read: the
// maintenance names the cut and offers the recovery (not the advice to run the
// maintenance being run); Yes rebuilds the file from the pages it still has and tells
// of each table that lost pages how many rows it kept.
TEST_F(Manutenzione, FileTroncatoOffreIlRecupero) {
    // Cut to half after a whole page, and 120 bytes into one; its last page cut to 120
    // bytes (the cut cell is lost, never padded).
    for (const int taglio : {0, 1, 2}) {
        SCOPED_TRACE(taglio == 0 ? "cut after a whole page" : taglio == 1 ? "cut inside a page" : "the last page cut");
        const qint64 oltre = taglio == 0 ? 0 : 120;
        usa(home.filePath(QStringLiteral("ARCHIVI")));
        QFile::remove(home.filePath(QStringLiteral("ARCHIVI/DEMARCHI-DANNEGGIATO.BAK")));
        cn()->BeginTrans();
        for (int i = 0; i < 15000; ++i)
            cn()->Execute(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                                         "[DareAvere], [ContoPrimaNota], [ImportoMovimento], [DescrizioneSupplem], [NumeroDiProtocollo]) "
                                         "VALUES (?, '', '001', 'D', '0601001', ?, 'Fattura', ?)"),
                          {Variant(QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'))), Variant(100.0 + i), Variant(i + 1)});
        cn()->CommitTrans();
        const qint64 pagina = vb::CLng(cn()->Scalar(QStringLiteral("PRAGMA page_size")));
        mrc::objDB->DisconnettiDatabase();
        const qint64 dimensione = QFileInfo(archivio).size();
        ASSERT_TRUE(QFile::resize(archivio, (taglio == 2 ? dimensione - pagina : dimensione / 2 / pagina * pagina) + oltre));
        ui.messages.clear();
        frmManutenzioneArchivi w;
        ui.answer(vbYes);
        ui.answer(vbYes);
        w.Elabora();
        ASSERT_GE(ui.messages.size(), 3u) << messaggi().join(QLatin1Char('\n')).toStdString();
        const QString domanda = ui.messages[1].prompt;
        EXPECT_TRUE(domanda.startsWith(QStringLiteral("L'archivio ") + archivio + QStringLiteral(" è danneggiato (il controllo ha trovato: ")))
            << domanda.toStdString();
        if (oltre == 0) {
            EXPECT_TRUE(domanda.contains(QStringLiteral(" pagine: è stato troncato"))) << domanda.toStdString();
        }
        EXPECT_TRUE(domanda.contains(QStringLiteral("Si desidera tentare il recupero dell'archivio?"))) << domanda.toStdString();
        EXPECT_FALSE(domanda.contains(QStringLiteral("eseguire la manutenzione"))) << domanda.toStdString();
        const QString esito = ui.messages[2].prompt;
        EXPECT_TRUE(esito.startsWith(QStringLiteral("Recupero di ") + archivio + QStringLiteral(" completato"))) << esito.toStdString();
        const db::ConnectionPtr c = db::Connection::OpenFile(archivio, QStringLiteral("pw"));
        const long righe = vb::CLng(c->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]")));
        // Every row kept holds its own values.
        EXPECT_EQ(vb::CLng(c->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota] WHERE [ImportoMovimento] = "
                                                    "99 + CAST([NumeroRegistrazione] AS INTEGER) AND [NumeroDiProtocollo] = "
                                                    "CAST([NumeroRegistrazione] AS INTEGER) AND [DescrizioneSupplem] = 'Fattura' "
                                                    "AND [KeyScadenze] = 0"))),
                  righe);
        EXPECT_EQ(vb::AsText(c->Scalar(QStringLiteral("PRAGMA integrity_check"))), QStringLiteral("ok"));
        c->Close();
        EXPECT_LT(righe, 15000);
        EXPECT_GT(righe, taglio == 2 ? 14000 : 0);
        EXPECT_TRUE(esito.contains(QStringLiteral("[Prima Nota]: ") + vb::Format(Variant(double(righe)), QStringLiteral("#,##0")) +
                                   QStringLiteral(" righe recuperate, ")))
            << esito.toStdString();
        // The lost rows named by the registrations' numbers, never by a value they all share.
        EXPECT_FALSE(esito.contains(QStringLiteral("(KeyScadenze: 0")) || esito.contains(QStringLiteral("(DataRegistrazione: )")))
            << esito.toStdString();
    }
}

} // namespace manutenzione_danneggiato
