// The archive-version check and the alignment run on files made by the test: an
// older prototype, a company made from it with data, and a newer prototype.
#include "AllineamentoGrande.h"
#include "AltroProgramma.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/sqlite/FilePassword.h"
#include "FileDiProva.h"
#include "DiscoPiccolo.h"
#include "FineDiscoPieno.h"
#include "runtime/ScritturaFile.h"
#include "clsMurvex.h"
#include "modMurvex.h"
#include "ui/ScriptedUserInterface.h"
#include <QDir>
#include <cerrno>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <algorithm>
#include <functional>
#include <thread>

using namespace ravo;
using ravo::test::contenuto;

namespace {

const char* const kTabellaVecchia =
    "CREATE TABLE \"Clienti\" (\"Codice\" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY, \"Nome\" TEXT COLLATE NOCASE)";

const char* const kLocalita =
    "CREATE TABLE \"Localita\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Codice\" TEXT(10) COLLATE NOCASE, "
    "\"Localita\" TEXT(60) COLLATE NOCASE, \"Provincia\" TEXT(2) COLLATE NOCASE, \"CAP\" TEXT(5) COLLATE NOCASE, "
    "\"ISTAT\" TEXT(6) COLLATE NOCASE)";

class AllineamentoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("RAVO_HOME", home.path().toUtf8());
        QDir(home.path()).mkpath(QStringLiteral("ARCHIVI"));
        prototipo = home.filePath(QStringLiteral("Ravo.mdb"));
        azienda = home.filePath(QStringLiteral("ARCHIVI/DITARCHI.MDB"));

        // The company: made from the older prototype, then given data.
        db::ConnectionPtr cn = db::Connection::CreateFile(azienda);
        cn->Execute(QString::fromUtf8(kTabellaVecchia));
        cn->Execute(QStringLiteral("CREATE VIEW \"Elenco clienti\" AS SELECT \"Codice\" FROM \"Clienti\""));
        cn->Execute(QStringLiteral("CREATE TABLE \"Note azienda\" (\"Testo\" TEXT)"));
        for (int i = 0; i < 50; ++i)
            cn->Execute(QStringLiteral("INSERT INTO \"Clienti\" VALUES (?, ?)"),
                        {Variant(QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'))), Variant(QStringLiteral("Cliente %1").arg(i))});
        cn->Execute(QStringLiteral("INSERT INTO \"Note azienda\" VALUES ('propria')"));
        cn->Execute(QString::fromUtf8(kLocalita));
        cn->Close();

        // The newer prototype: one more table (with an index and a counter that
        // is not its key), one more view, the old view changed.
        cn = db::Connection::CreateFile(prototipo);
        cn->Execute(QString::fromUtf8(kTabellaVecchia));
        cn->Execute(QStringLiteral("CREATE VIEW \"elenco CLIENTI\" AS SELECT \"Codice\", \"Nome\" FROM \"Clienti\""));
        cn->Execute(QStringLiteral("CREATE TABLE \"Zone\" (\"Codice\" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY, "
                                   "\"Numero\" COUNTER, \"Descrizione\" TEXT COLLATE NOCASE DEFAULT '')"));
        cn->Execute(QStringLiteral("CREATE INDEX \"Zone_Descrizione\" ON \"Zone\" (\"Descrizione\")"));
        cn->Execute(QStringLiteral("CREATE TRIGGER \"Zone_Numero_counter\" AFTER INSERT ON \"Zone\" FOR EACH ROW WHEN "
                                   "NEW.\"Numero\" IS NULL BEGIN UPDATE \"Zone\" SET \"Numero\" = (SELECT coalesce(max(\"Numero\"), 0) "
                                   "+ 1 FROM \"Zone\") WHERE rowid = NEW.rowid; END"));
        cn->Execute(QStringLiteral("CREATE VIEW \"Zone ordinate\" AS SELECT * FROM \"Zone\" ORDER BY \"Codice\""));
        cn->Execute(QStringLiteral("CREATE VIEW \"~TMPvista\" AS SELECT 1 AS x"));
        cn->Execute(QString::fromUtf8(kLocalita));
        cn->Execute(QStringLiteral("INSERT INTO \"Localita\" (\"Codice\", \"Localita\", \"Provincia\", \"CAP\", \"ISTAT\") "
                                   "VALUES ('F205', 'Milano ', 'MI', '20100', '015146'), ('H501', 'Roma', 'RM', '00100', '058091')"));
        cn->Close();
    }

    void TearDown() override {
        clsMurvex::PassoAllineamento = nullptr;
        clsMurvex::ApriReport = nullptr;
        boolTerminaProgramma = false;
        qunsetenv("RAVO_HOME");
    }


    QStringList residui() const {
        return QDir(home.filePath(QStringLiteral("ARCHIVI"))).entryList({QStringLiteral("*.BAK*")}, QDir::Files);
    }

    QTemporaryDir home;
    QString prototipo, azienda;
    ScriptedUserInterface ui;
    clsMurvex murvex;
    QStringList stati;
    clsMurvex::MsgBarFn msgBar = [this](const QString& t, int f) {
        EXPECT_EQ(f, 1);
        stati << t;
    };
};

TEST_F(AllineamentoTest, NewTableAndViewsReachTheCompanyAndItsDataStays) {
    ASSERT_TRUE(murvex.EseguiAllineamentoArchivi(msgBar, prototipo, azienda, QString()));

    db::ConnectionPtr cn = db::Connection::OpenFile(azienda);
    EXPECT_TRUE(murvex.EsisteTabella(*cn, QStringLiteral("ZONE")));
    EXPECT_TRUE(murvex.ExistQuery(*cn, QStringLiteral("zone ordinate")));
    EXPECT_FALSE(murvex.ExistQuery(*cn, QStringLiteral("~TMPvista")));
    // The changed view takes the prototype's text and its name's letter case.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' AND name LIKE 'elenco clienti'")).toString(),
              QStringLiteral("elenco CLIENTI"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM \"Elenco clienti\" WHERE \"Nome\" = 'Cliente 7'")).toLong(), 1);
    // Index and counter came with the table.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Zone_Descrizione'")).toLong(), 1);
    cn->Execute(QStringLiteral("INSERT INTO \"Zone\" (\"Codice\") VALUES ('N'), ('S')"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT \"Numero\" FROM \"Zone\" WHERE \"Codice\" = 'S'")).toLong(), 2);
    // The company's rows and its own table are untouched.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM \"Clienti\"")).toLong(), 50);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT \"Testo\" FROM \"Note azienda\"")).toString(), QStringLiteral("propria"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    cn->Close();
    EXPECT_EQ(QFileInfo(azienda).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    EXPECT_TRUE(residui().isEmpty());
    // Nothing written beside the prototype (no log, index or record in the program
    // folder, which may be on a full disk).
    const QFileInfo p(prototipo);
    EXPECT_EQ(QDir(p.absolutePath()).entryList({p.fileName() + QLatin1Char('*'), QLatin1Char('.') + p.fileName() + QLatin1Char('*')},
                                                QDir::Files | QDir::Hidden),
              QStringList{p.fileName()});

    QString report = QString::fromUtf8(contenuto(home.filePath(QStringLiteral("CONVTOLM.TXT"))));
    const QStringList righe = report.split(QStringLiteral("\r\n"));
    ASSERT_GE(righe.size(), 18);
    EXPECT_EQ(righe[0], QStringLiteral(" ") + QString(59, QLatin1Char('-')));
    EXPECT_TRUE(righe[1].startsWith(QStringLiteral(" ALLINEAMENTO ARCHIVI *.MDB     -  Data: ")));
    EXPECT_EQ(righe[4], QStringLiteral(" Database da allineare : ") + azienda);
    const QString prefissoCopia = QStringLiteral(" E' stata creata una copia del database denominata ");
    ASSERT_TRUE(righe[5].startsWith(prefissoCopia));
    const QString copia = righe[5].mid(prefissoCopia.size());
    EXPECT_TRUE(copia.endsWith(QStringLiteral(".BAK")));
    EXPECT_TRUE(righe.contains(QStringLiteral("Tabella Zone mancante - creata la tabella Zone in ") + copia));
    EXPECT_TRUE(righe.contains(QStringLiteral("Query elenco CLIENTI riallineata in ") + copia));
    EXPECT_TRUE(righe.contains(QStringLiteral("Query Zone ordinate mancante - creata la query Zone ordinate in ") + copia));
    EXPECT_TRUE(righe.contains(QStringLiteral("Eseguita una compattazione al database ") + copia));
    EXPECT_TRUE(righe.contains(QStringLiteral("copia convertiti.")));
    EXPECT_TRUE(righe.contains(QStringLiteral(" immediatamente.")));
    ASSERT_FALSE(stati.isEmpty());
    EXPECT_TRUE(stati.first().startsWith(QStringLiteral("Esecuzione copia di sicurezza - "))) << stati.first().toStdString();
    EXPECT_TRUE(std::any_of(stati.begin(), stati.end(),
                            [](const QString& t) { return t.startsWith(QStringLiteral(" Analisi struttura tabella: Zone - ")); }));
    EXPECT_EQ(stati.last(), QStringLiteral(" Operazione di riallineamento archivi completata."));
    // The closing question about the report (answered No by default).
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Operazione di riallineamento degli archivi completata")));
}

TEST_F(AllineamentoTest, VersionCheck) {
    struct Caso {
        const char* nome;
        bool aggiorna;          // the record already holds this prototype's date
        bool demo;              // the sample company's path
        MsgBoxResult risposta;  // to the alignment question
        qint16 atteso;
        bool allineata;         // the new table reached the company
        bool registrata;        // the record holds the prototype's date afterwards
        size_t domande;
    };
    const Caso casi[] = {
        {"up to date", true, false, vbYes, -1, false, true, 0},
        {"newer prototype, No", false, false, vbNo, -1, false, false, 1},
        // The alignment question, the report question, the standard places loaded.
        {"newer prototype, Yes", false, false, vbYes, -1, true, true, 3},
        {"sample company", false, true, vbNo, -1, true, true, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QString db = azienda;
        if (c.demo) {
            db = home.filePath(QStringLiteral("ARCHIVI/VIZEDUVU.MDB"));
            QFile::remove(db);
            ASSERT_TRUE(QFile::copy(azienda, db));
        }
        QFile::remove(clsMurvex::FileConvers());
        if (c.aggiorna) clsMurvex::SetKeyIni(clsMurvex::FileConvers(), db, clsMurvex::DataPrototipo(prototipo));
        const QByteArray prima = contenuto(db);
        ScriptedUserInterface script;
        script.answer(c.risposta);
        script.answer(vbNo); // the report question
        EXPECT_EQ(murvex.VerificaVersioneArchivi(msgBar, prototipo, db, QString()), c.atteso);
        db::ConnectionPtr cn = db::Connection::OpenFile(db);
        EXPECT_EQ(murvex.EsisteTabella(*cn, QStringLiteral("Zone")), c.allineata);
        cn->Close();
        if (!c.allineata) {
            EXPECT_EQ(contenuto(db), prima);
        }
        EXPECT_EQ(clsMurvex::GetKeyIni(clsMurvex::FileConvers(), db) == clsMurvex::DataPrototipo(prototipo), c.registrata);
        EXPECT_EQ(script.messages.size(), c.domande);
    }
    db::ConnectionPtr cn = db::Connection::OpenFile(azienda);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM \"Localita\"")).toLong(), 2);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT \"Localita\" || '/' || \"ISTAT\" FROM \"Localita\" WHERE \"Codice\" = 'F205'")).toString(),
              QStringLiteral("Milano/015146"));
}

// The maintenance's looks at the open company (the version check with its
// existence tests, the prototype's hash and the question answered No; the engine
// version read from the header; the copy, the test of a free file, the password and
// version-table probes): the program's connection keeps its lock on the file, and
// what it writes afterwards reaches the file that other programs read. The same of
// the prototype held open while its hash is taken.
TEST_F(AllineamentoTest, ChecksBesideTheOpenCompanyKeepItsLock) {
    db::ConnectionPtr cn = db::Connection::OpenFile(azienda);
    QString versione;
    const struct {
        const char* nome;
        std::function<void()> luogo;
    } luoghi[] = {
        {"controllo della versione",
         [&] {
             ui.answer(vbNo);
             EXPECT_EQ(murvex.VerificaVersioneArchivi(msgBar, prototipo, azienda, QString()), -1);
         }},
        {"versione del motore", [&] { versione = murvex.GetDBVersion(azienda, QString()); }},
        {"copia", [&] { EXPECT_TRUE(murvex::CopiaArchivio(azienda, QString(), home.filePath(QStringLiteral("COPIA.MDB")), true)); }},
        {"file libero", [&] { EXPECT_FALSE(murvex::FileLibero(azienda, QString())); }},
        {"password", [&] { EXPECT_FALSE(db::FileHasPassword(azienda)); }},
        {"tabella delle versioni", [&] { EXPECT_FALSE(murvex.ExistTableVersioneArchivi(azienda, QString())); }},
    };
    for (const auto& l : luoghi) {
        SCOPED_TRACE(l.nome);
        EXPECT_EQ(test::ScrittureVisteDaAltri(cn, azienda, l.luogo), "");
    }
    EXPECT_EQ(ui.messages.size(), 1u);
    const int n = sqlite3_libversion_number();
    EXPECT_EQ(versione, QStringLiteral("%1.%2.%3").arg(n / 1000000).arg(n / 1000 % 1000).arg(n % 1000));
    cn->Close();

    db::ConnectionPtr proto = db::Connection::OpenFile(prototipo);
    QString impronta;
    EXPECT_EQ(test::ScrittureVisteDaAltri(proto, prototipo, [&] { impronta = murvex::ImprontaPrototipo(prototipo); }), "");
    EXPECT_EQ(impronta.size(), 64);
    proto->Close();
}

TEST_F(AllineamentoTest, UnwritableRecordEndsTheProgramAfterTheAlignment) {
    // A folder where the record file should be: it cannot be written.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("convers.ini")));
    ui.answer(vbYes);
    ui.answer(vbNo);
    EXPECT_EQ(murvex.VerificaVersioneArchivi(msgBar, prototipo, azienda, QString()), -2);
    EXPECT_TRUE(boolTerminaProgramma);
    db::ConnectionPtr cn = db::Connection::OpenFile(azienda);
    EXPECT_TRUE(murvex.EsisteTabella(*cn, QStringLiteral("Zone")));
}

TEST_F(AllineamentoTest, FailuresLeaveTheCompanyFileAsItWas) {
    const QByteArray prima = contenuto(azienda);
    for (const char* dove : {"copia", "sostituzione"}) {
        SCOPED_TRACE(dove);
        ScriptedUserInterface script;
        clsMurvex::PassoAllineamento = [dove](const char* passo) {
            if (qstrcmp(passo, dove) == 0) throw RuntimeError(3146, QStringLiteral("disco pieno"));
        };
        EXPECT_FALSE(murvex.EseguiAllineamentoArchivi(msgBar, prototipo, azienda, QString()));
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0].prompt,
                  QStringLiteral("Errore non gestito durante il tentativo di conversione degli archivi.\r\n"
                                 "Codice di erorre: 3146 - disco pieno"));
        EXPECT_EQ(contenuto(azienda), prima);
        EXPECT_TRUE(residui().isEmpty());
    }
    clsMurvex::PassoAllineamento = nullptr;

    // Another program holding the company open.
    db::ConnectionPtr altro = db::Connection::OpenFile(azienda);
    EXPECT_EQ(altro->Scalar(QStringLiteral("SELECT count(*) FROM \"Clienti\"")).toLong(), 50);
    {
        ScriptedUserInterface script;
        EXPECT_FALSE(murvex.EseguiAllineamentoArchivi(msgBar, prototipo, azienda, QString()));
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_TRUE(script.messages[0].prompt.startsWith(QStringLiteral("Archivi bloccati da un'altro utente o istanza")));
    }
    altro->Close();
    EXPECT_EQ(contenuto(azienda), prima);
    EXPECT_TRUE(residui().isEmpty());

    // A failure just before the rename: the data as it was (the lock's last act
    // marked the old file's log mode, which the next opening sets again).
    {
        ScriptedUserInterface script;
        clsMurvex::PassoAllineamento = [](const char* passo) {
            if (qstrcmp(passo, "rinomina") == 0) throw RuntimeError(3146, QStringLiteral("disco pieno"));
        };
        EXPECT_FALSE(murvex.EseguiAllineamentoArchivi(msgBar, prototipo, azienda, QString()));
        EXPECT_TRUE(residui().isEmpty());
        db::ConnectionPtr cn = db::Connection::OpenFile(azienda);
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM \"Clienti\"")).toLong(), 50);
        EXPECT_FALSE(murvex.EsisteTabella(*cn, QStringLiteral("Zone")));
        EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    }
    clsMurvex::PassoAllineamento = nullptr;
}

// A program folder too full for the report fails the run before the company file is
// replaced: the cause is named first, in Italian, the older report stays whole and
// nobody is said to hold the archives; another program holding them is told apart.
TEST_F(AllineamentoTest, ReportSuDiscoPienoFallisceLAllineamento) {
    const QString report = home.filePath(QStringLiteral("CONVTOLM.TXT"));
    ASSERT_TRUE(ScritturaFile::Scrivi(report, QByteArrayLiteral("report precedente\r\n")));
    const QByteArray prima = contenuto(azienda);
    const test::FineDiscoPieno fine;
    for (const qint64 liberi : {qint64(0), qint64(200)}) {
        SCOPED_TRACE(liberi);
        ScriptedUserInterface script;
        ScritturaFile::ProvaDiscoPieno(liberi, report);
        EXPECT_FALSE(murvex.EseguiAllineamentoArchivi(msgBar, prototipo, azienda, QString()));
        ScritturaFile::ProvaDiscoPieno(-1);
        EXPECT_FALSE(murvex.AllineamentoBloccato);
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0].prompt, QStringLiteral("Impossibile scrivere il file ") + report +
                                                 QStringLiteral(": disco pieno, liberare spazio e riprovare."));
        EXPECT_EQ(contenuto(azienda), prima);
        EXPECT_EQ(contenuto(report), QByteArrayLiteral("report precedente\r\n"));
        EXPECT_TRUE(residui().isEmpty());
        EXPECT_TRUE(murvex::AllineatoA(azienda).isEmpty());
    }
    db::ConnectionPtr altro = db::Connection::OpenFile(azienda);
    {
        ScriptedUserInterface script;
        EXPECT_FALSE(murvex.EseguiAllineamentoArchivi(msgBar, prototipo, azienda, QString()));
        EXPECT_TRUE(murvex.AllineamentoBloccato);
    }
    altro->Close();
    ScriptedUserInterface script;
    script.answer(vbNo);
    EXPECT_TRUE(murvex.EseguiAllineamentoArchivi(msgBar, prototipo, azienda, QString()));
    EXPECT_FALSE(murvex.AllineamentoBloccato);
    EXPECT_TRUE(QString::fromUtf8(contenuto(report)).contains(QStringLiteral(" immediatamente.\r\n")));
}

// The company's folder that cannot be synced once the aligned copy took the company's
// name fails the run before it is recorded as aligned: the cause is named, and the
// next opening aligns again.
TEST_F(AllineamentoTest, CartellaNonSincronizzataDopoLaSostituzione) {
    const QString report = home.filePath(QStringLiteral("CONVTOLM.TXT"));
    const QString cartella = QFileInfo(azienda).absolutePath();
    int fallite = 0;
    // The report is closed just before the copy is renamed over the company.
    ScritturaFile::ImpostaSincronizzaCartella([&](const QString& c) {
        if (c != cartella || !QFile::exists(report)) return 0;
        ++fallite;
        return EIO;
    });
    const bool fatto = murvex.EseguiAllineamentoArchivi(msgBar, prototipo, azienda, QString());
    ScritturaFile::ImpostaSincronizzaCartella(nullptr);
    EXPECT_FALSE(fatto);
    EXPECT_EQ(fallite, 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Impossibile scrivere il file %1: errore del disco durante la scrittura.")
                                         .arg(QDir::toNativeSeparators(azienda)));
    EXPECT_TRUE(murvex::AllineatoA(azienda).isEmpty()) << "not recorded as aligned";
    EXPECT_TRUE(residui().isEmpty());
    db::ConnectionPtr cn = db::Connection::OpenFile(azienda);
    EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM \"Clienti\"")).toLong(), 50);
    cn->Close();
}

// The lock stands until the converted copy has taken the company's place: another
// program cannot write the company between the last checks and the rename, so
// nothing it writes is lost with the old file.
TEST_F(AllineamentoTest, TheLockHoldsUntilTheCopyIsInPlace) {
    long errore = 0;
    bool scritto = false;
    clsMurvex::PassoAllineamento = [&](const char* passo) {
        if (qstrcmp(passo, "rinomina") != 0) return;
        try {
            db::ConnectionPtr altro = db::Connection::OpenFile(azienda);
            altro->SetBusyTimeout(100);
            altro->Execute(QStringLiteral("INSERT INTO \"Note azienda\" VALUES ('persa')"));
            scritto = true;
        } catch (const RuntimeError& e) {
            errore = e.Number();
        }
    };
    ui.answer(vbNo);
    EXPECT_TRUE(murvex.EseguiAllineamentoArchivi(msgBar, prototipo, azienda, QString()));
    clsMurvex::PassoAllineamento = nullptr;
    EXPECT_FALSE(scritto);
    EXPECT_EQ(errore, db::dberr::FileLocked);
    // The company is the converted copy, whole, and opens as usual.
    db::ConnectionPtr cn = db::Connection::OpenFile(azienda);
    EXPECT_TRUE(murvex.EsisteTabella(*cn, QStringLiteral("Zone")));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM \"Clienti\"")).toLong(), 50);
    cn->Execute(QStringLiteral("INSERT INTO \"Note azienda\" VALUES ('dopo')"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM \"Note azienda\"")).toLong(), 2);
    EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

TEST_F(AllineamentoTest, PasswordAndFormatErrors) {
    ASSERT_TRUE(murvex.ImpostaPasswordDB(azienda, QString(), QStringLiteral("giusta")));
    const QByteArray prima = contenuto(azienda);
    EXPECT_FALSE(murvex.EseguiAllineamentoArchivi(msgBar, prototipo, azienda, QStringLiteral("sbagliata")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Password db ") + azienda + QStringLiteral(" errata."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Funzione EseguiAllineamentoArchivi"));
    EXPECT_EQ(contenuto(azienda), prima);
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("CONVTOLM.TXT"))));
    EXPECT_TRUE(stati.isEmpty());

    // With the right password the aligned copy keeps it.
    ui.messages.clear();
    ASSERT_TRUE(murvex.EseguiAllineamentoArchivi(msgBar, prototipo, azienda, QStringLiteral("giusta")));
    EXPECT_TRUE(murvex.PresentePasswordInDB(azienda));
    EXPECT_FALSE(murvex.ExistTableVersioneArchivi(azienda, QStringLiteral("giusta")));

    // A company file that is no database.
    const QString testo = home.filePath(QStringLiteral("ARCHIVI/TESTO.MDB"));
    ASSERT_TRUE(test::scriviNonArchivio(testo));
    const QByteArray testoPrima = contenuto(testo);
    ui.messages.clear();
    EXPECT_FALSE(murvex.EseguiAllineamentoArchivi(msgBar, prototipo, testo, QString()));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Formato di database non riconosciuto.\r\n")));
    EXPECT_EQ(contenuto(testo), testoPrima);
}

} // namespace

// The alignment's work is on disk: a full folder of temporary files (here the engine's,
// a small file system of the test's own) fails the run with its cause, and the company
// stays whole as it was, with no working copy left beside it.
TEST_F(AllineamentoTest, TemporaneiSuDiscoPienoLascianoLAziendaComEra) {
    test::DiscoPiccolo disco(1024 * 1024);
    if (!disco.Montato()) GTEST_SKIP() << "mounting a small file system needs the administrator";
    {
        // A new index of the prototype over more than the small disk holds, and beyond the
        // engine's cache: its sort goes to temporary files, which fill it.
        db::ConnectionPtr p = db::Connection::OpenFile(prototipo);
        p->Execute(QStringLiteral("CREATE TABLE \"Note azienda\" (\"Testo\" TEXT)"));
        p->Execute(QStringLiteral("CREATE INDEX \"Note azienda_Testo\" ON \"Note azienda\" (\"Testo\")"));
        p->Close();
        db::ConnectionPtr cn = db::Connection::OpenFile(azienda);
        cn->BeginTrans();
        for (int i = 0; i < 4000; ++i)
            cn->Execute(QStringLiteral("INSERT INTO \"Note azienda\" VALUES (?)"), {Variant(QString(4000, QLatin1Char('a' + i % 26)))});
        cn->CommitTrans();
        cn->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        cn->Close();
    }
    const QByteArray prima = contenuto(azienda);
    // The engine takes its folder of temporary files from the environment once, at its
    // start: the folder is given to it directly, and given back after.
    char* const tmpPrima = sqlite3_temp_directory;
    sqlite3_temp_directory = sqlite3_mprintf("%s", QFile::encodeName(disco.Percorso(QString())).constData());
    struct Ripristina {
        char* prima;
        ~Ripristina() {
            sqlite3_free(sqlite3_temp_directory);
            sqlite3_temp_directory = prima;
        }
    } ripristina{tmpPrima};
    ScriptedUserInterface script;
    EXPECT_FALSE(murvex.EseguiAllineamentoArchivi(msgBar, prototipo, azienda, QString()));
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].prompt.contains(db::FraseCausa(db::CausaErrore::DiscoPieno)))
        << script.messages[0].prompt.toStdString();
    EXPECT_EQ(contenuto(azienda), prima);
    EXPECT_TRUE(residui().isEmpty()) << residui().join(QLatin1Char(' ')).toStdString();
}

// The run's progress moves with its work: every text shown carries the percentage done,
// which never goes back, starts low and reaches the end; it moves inside each long step
// (the copy, a table made anew, the final compaction), not only from one step to the next.
TEST_F(AllineamentoTest, LaPercentualeCresceConIlLavoro) {
    QFile::remove(azienda);
    QFile::remove(prototipo);
    // Larger than the engine's cache of the run, which would hold the whole compaction.
    test::AziendaEPrototipoGrandi(azienda, prototipo, 60000);
    ui.answer(vbNo);
    ASSERT_TRUE(murvex.EseguiAllineamentoArchivi(msgBar, prototipo, azienda, QString()));
    ASSERT_GE(stati.size(), 2);
    EXPECT_EQ(stati.last(), QStringLiteral(" Operazione di riallineamento archivi completata."));
    static const QRegularExpression re(QStringLiteral("^(.*) - (\\d+)%$"));
    QHash<QString, QSet<int>> figure;
    int prima = -1;
    for (qsizetype i = 0; i + 1 < stati.size(); ++i) {
        const QRegularExpressionMatch m = re.match(stati[i]);
        ASSERT_TRUE(m.hasMatch()) << stati[i].toStdString();
        const int p = m.captured(2).toInt();
        EXPECT_GE(p, prima) << "went back at " << stati[i].toStdString();
        EXPECT_LE(p, 99) << "the whole before the end: " << stati[i].toStdString();
        if (prima < 0) {
            EXPECT_LE(p, 5) << stati[i].toStdString();
        }
        prima = p;
        figure[m.captured(1)].insert(p);
    }
    EXPECT_EQ(prima, 99);
    const struct {
        const char* passo;
        int almeno; // figures shown inside the step
    } lunghi[] = {
        {"Esecuzione copia di sicurezza", 4},
        {" Analisi struttura tabella: Movimenti", 4},
        {"Compattamento finale degli archivi.", 4},
    };
    for (const auto& l : lunghi)
        EXPECT_GE(figure.value(QString::fromUtf8(l.passo)).size(), l.almeno) << l.passo << ": " << stati.join(u'|').toStdString();
    // The work itself: the longer description, the new column and index, every row.
    db::ConnectionPtr cn = db::Connection::OpenFile(azienda);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM \"Movimenti\" WHERE \"Nota\" = '' AND \"Note\" = ? || \"ID\""),
                         {Variant(QString(300, QLatin1Char('n')))})
                  .toLong(),
              60000);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Movimenti_Descrizione'")).toLong(), 1);
    EXPECT_TRUE(cn->Scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Movimenti'")).toString().contains(QStringLiteral("TEXT(60)")));
    EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    cn->Close();
    EXPECT_TRUE(residui().isEmpty()) << residui().join(u' ').toStdString();
}
