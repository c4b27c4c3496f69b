// clsDB on both kinds: connecting with its messages, the library-wide state,
// transactions, and the conversion of old company databases.
#include "DbTest.h"
#include "FineDiscoPieno.h"
#include "QtPrinters.h"
#include "core/ProgramFolder.h"
#include "core/clsDB.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "db/sqlite/FilePassword.h"
#include "db/Recordset.h"
#include "runtime/ScritturaFile.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ravo;

namespace {

// Records the loads of the run-time parameters and hands out fixed values.
struct LoaderProbe {
    // Lets a test tell a connection that loaded the parameters from one that was asked not to.
    int calls = 0;
    // The registered function captures this probe, so it must not stay registered after the probe
    // is gone: the loader found here is kept and the destructor puts it back.
    LoaderProbe() {
        saved = modFWRavo::CaricaParametriGlobali();
        modFWRavo::RegistraCaricaParametriGlobali(
            [this](const db::ConnectionPtr& cn, QString& valuta, QString& simbolo, QString& descr, qint16& decImp,
                   QString& lire, QString& euro, double& cambio, Variant& decCambi, Variant& decQta,
                   Variant& decPrezzi) {
                ++calls;
                // The loader reads from the database, so the connection it receives must already
                // be open.
                EXPECT_TRUE(cn && cn->IsOpen());
                valuta = "E";
                simbolo = "€";
                descr = "Euro";
                // The four counts of decimals, 2, 6, 3 and 5, all differ, so a value stored in the
                // wrong place is noticed: the test expects the 5 of the prices in
                // Decimali_prezzi_valuta_conto.
                decImp = 2;
                lire = "LIT";
                euro = "EUR";
                cambio = 1936.27;
                decCambi = Variant(qint16(6));
                decQta = Variant(qint16(3));
                decPrezzi = Variant(qint16(5));
                return Variant(true);
            });
    }
    ~LoaderProbe() { modFWRavo::RegistraCaricaParametriGlobali(saved); }
    modFWRavo::CaricaParametriGlobaliFn saved;
};

// Runs every test on both kinds of database, with RAVO_HOME moved to a temporary folder, the
// documents the program would open recorded in opened, and messages, beeps and hourglass kept by
// the scripted user interface. The tests use either connect, which goes the program's way and
// changes the library-wide state, or the inherited cn put straight into a clsDB.
class ClsDB : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be looked at here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_home.isValid());
        m_oldHome = qEnvironmentVariable("RAVO_HOME");
        qputenv("RAVO_HOME", m_home.path().toUtf8());
        modRavoServer::RegistraApriDocumento([this](const QString& p) { opened << p; });
        // Values that no connection in these tests would set, so that a change made by connecting
        // can be told from a leftover.
        modFWRavo::TipoDatabase = "x";
        modFWRavo::Decimali_prezzi_valuta_conto = 0;
    }
    void TearDown() override {
        // The registered function captures this fixture and would point to a destroyed object in
        // the next test.
        modRavoServer::RegistraApriDocumento(nullptr);
        qputenv("RAVO_HOME", m_oldHome.toUtf8());
        // The global pointer shares ownership of the connection; left set, it would carry an open
        // connection of this test into the next one.
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }

    // A clsDB on the test's database, connected the way the program does.
    bool connect(clsDB& db, bool nonSettare = false) {
        if (isPostgres()) {
            const db::ServerParams& p = serverParams();
            return db.ConnettiDatabaseSqlServer(Variant(p.database), Variant(p.host + ":" + QString::number(p.port)),
                                                Variant(p.user), Variant(p.password), nonSettare);
        }
        return db.ConnettiDatabaseJet(Variant(databaseName()), Variant(""), nonSettare);
    }

    QTemporaryDir m_home;
    QString m_oldHome;
    QStringList opened;
    ScriptedUserInterface ui;
};

TEST_P(ClsDB, ConnectSetsLibraryStateUnlessAskedNotTo) {
    LoaderProbe probe;
    clsDB db;
    ASSERT_TRUE(connect(db));
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_TRUE(db.cn && db.cn->IsOpen());
    EXPECT_EQ(modRavoServer::cnGlobale, db.cn) << "one connection per program";
    EXPECT_EQ(modFWRavo::TipoDatabase, isPostgres() ? "1" : "0");
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(modFWRavo::Decimali_prezzi_valuta_conto, 5);
    EXPECT_EQ(modFWRavo::Cambio_fisso_LIRE_EURO, 1936.27);
    EXPECT_EQ(modFWRavo::Simbolo_valuta_conto, "€");
    EXPECT_FALSE(ui.hourglass);

    // Another database opened without loading leaves the flag and the parameters alone.
    modFWRavo::TipoDatabase = "z";
    clsDB other;
    ASSERT_TRUE(connect(other, true));
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(modFWRavo::TipoDatabase, "z");

    db.DisconnettiDatabase();
    // Disconnecting twice, or without ever having connected as never does below, is allowed and
    // shows no message.
    db.DisconnettiDatabase();
    EXPECT_FALSE(db.cn);
    other.DisconnettiDatabase();
    EXPECT_FALSE(modRavoServer::cnGlobale);
    EXPECT_EQ(modFWRavo::TipoDatabase, "z") << "state outlives a disconnection";
    clsDB never;
    never.DisconnettiDatabase();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.beeps, 0);
}

TEST_P(ClsDB, TransactionsGoStraightToTheConnection) {
    clsDB db;
    ASSERT_TRUE(connect(db, true));
    const QString ins = "INSERT INTO [Riferimenti Standard] ([Nome riferimento], [Valore riferimento]) VALUES (?, ?)";
    // An empty text is the successful answer of these calls; a failure is raised instead, as the
    // last lines of the test expect.
    EXPECT_TRUE(db.Begin_Transazione().isEmpty());
    db.cn->Execute(ins, {Variant("a"), Variant("1")});
    EXPECT_TRUE(db.Rollback_Transazione().isEmpty());
    db.Begin_Transazione();
    db.cn->Execute(ins, {Variant("b"), Variant("2")});
    db.Begin_Transazione(); // passed on as it is: a savepoint here
    db.cn->Execute(ins, {Variant("c"), Variant("3")});
    // Undoes only the inner level: "c" is lost while "b" stays pending until the commit. With "a"
    // rolled back earlier, just one of the three rows remains.
    db.Rollback_Transazione();
    db.Commit_Transazione();
    EXPECT_EQ(vb::CLng(db.cn->Scalar("SELECT count(*) FROM [Riferimenti Standard] WHERE [Nome riferimento] IN "
                                    "('a','b','c')")),
              1);
    // Stored as "b" and looked up as "B": text compares without regard to case on both kinds.
    EXPECT_EQ(db.cn->Scalar("SELECT [Valore riferimento] FROM [Riferimenti Standard] WHERE [Nome riferimento] = 'B'"),
              Variant("2"));
    // The outer transaction is already closed, so a further commit or rollback has nothing to act
    // on and the connection's own error comes through.
    EXPECT_THROW(db.Commit_Transazione(), db::DbError);
    EXPECT_THROW(db.Rollback_Transazione(), db::DbError);
    clsDB closed;
    EXPECT_THROW(closed.Begin_Transazione(), RuntimeError);
}

TEST_P(ClsDB, FailedConnectionsShowThePartMessageAndNeverThePassword) {
    clsDB attivo;
    // Connected without loading the parameters, yet it still becomes cnGlobale, as the comparison
    // at the end shows. It plays the open company that the failed attempts must not disturb.
    ASSERT_TRUE(connect(attivo, true));
    clsDB db;
    if (!isPostgres()) {
        QTemporaryDir dir;
        // Not even the folder exists, so the attempt fails on opening; the message must give the
        // path, then the error number 3024 on a new line.
        const QString missing = dir.path() + "/nessuno/Ravo.mdb";
        EXPECT_FALSE(db.ConnettiDatabaseJet(Variant(missing), Variant("")));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, "Ravo7Server");
        EXPECT_EQ(ui.messages[0].style, vbExclamation);
        EXPECT_TRUE(ui.messages[0].prompt.startsWith(
            "Errore non gestito durante il tentativo di connessione al database " + missing + "\r3024 "))
            << ui.messages[0].prompt.toStdString();
        EXPECT_EQ(db.NomeDatabase(), Variant(missing)) << "the name of the failed attempt";
        EXPECT_FALSE(db.cn);
        EXPECT_EQ(ui.beeps, 1);
        EXPECT_FALSE(ui.hourglass);
        EXPECT_FALSE(QFile::exists(missing));
        const QString absent = dir.path() + "/Manca.mdb";
        EXPECT_FALSE(db.ConnettiDatabaseJet(Variant(absent), Variant("Zq9;#pw")));
        EXPECT_FALSE(QFile::exists(absent)) << "a missing company file is never created by connecting";
        ASSERT_EQ(ui.messages.size(), 2u);
        EXPECT_FALSE(ui.messages[1].prompt.contains("Zq9;#pw"));
    } else {
        db::ServerParams p = serverParams();
        // Wrong, and made of characters that separate or quote values in a connection string, so a
        // message quoting that string in whole or in part would be noticed.
        const QString bad = "sbagliata;'\"";
        EXPECT_FALSE(db.ConnettiDatabaseSqlServer(Variant(p.database), Variant(p.host + "," + QString::number(p.port)),
                                                  Variant(p.user), Variant(bad)));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, "Ravo7Server");
        EXPECT_FALSE(ui.messages[0].prompt.contains(bad));
        EXPECT_FALSE(ui.messages[0].prompt.contains("password=")) << "no connection string";
        EXPECT_FALSE(db.cn);
        // A server that does not answer: the provider's general failure, negative.
        EXPECT_FALSE(db.ConnettiDatabaseSqlServer(Variant(p.database), Variant("127.0.0.1:1"), Variant(p.user),
                                                  Variant(p.password)));
        ASSERT_EQ(ui.messages.size(), 2u);
        EXPECT_TRUE(ui.messages[1].prompt.startsWith("Codice errore: -2147467259 ")) << ui.messages[1].prompt.toStdString();
        EXPECT_FALSE(ui.messages[1].prompt.contains(p.password));
        EXPECT_EQ(ui.beeps, 2);
    }
    EXPECT_EQ(modRavoServer::cnGlobale, attivo.cn) << "a failed attempt leaves the open company alone";
    EXPECT_TRUE(attivo.cn->IsOpen());
    // A real query, since a connection can still call itself open after it has stopped working.
    EXPECT_EQ(vb::CLng(attivo.cn->Scalar("SELECT count(*) FROM [Versione Archivi]")), 1);
}

TEST_P(ClsDB, PasswordsAreUsedExactlyAsGiven) {
    // Blanks at both ends, separators, both quotes, an equals sign and an accented letter:
    // trimming, splitting or a change of encoding on the way would each give another password.
    const QString secret = " p;w'd=\"è ";
    clsDB db;
    if (!isPostgres()) {
        QTemporaryDir dir;
        const QString file = dir.path() + "/Ravo.mdb";
        db::Connection::CreateFile(file)->Close();
        db::SetFilePassword(file, QString(), secret);
        // Empty, only blanks, the right one without its last blank, and the right one in capitals:
        // each must be refused, so the password is neither trimmed nor compared without regard to
        // case.
        for (const char* wrong : {"", "   ", " p;w'd=\"è", "P;W'D=\"È "}) {
            // Emptied for every attempt, so that the single message checked belongs to the
            // password just tried.
            ui.messages.clear();
            EXPECT_FALSE(db.ConnettiDatabaseJet(Variant(file), Variant(wrong))) << wrong;
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].prompt, "Password del database non valida.");
        }
        EXPECT_TRUE(db.ConnettiDatabaseJet(Variant(file), Variant(secret)));
        db.DisconnettiDatabase();
    } else {
        // A login whose password holds every character a glued string would choke on.
        const QString role = "ravo_core_" + QString::number(QCoreApplication::applicationPid());
        cn->Execute("DROP ROLE IF EXISTS " + role);
        QString quoted = secret;
        // Inside an SQL literal an apostrophe is written twice; the role still gets the password
        // with a single one.
        quoted.replace("'", "''");
        cn->Execute("CREATE ROLE " + role + " LOGIN PASSWORD '" + quoted + "'");
        const db::ServerParams& p = serverParams();
        const bool ok = db.ConnettiDatabaseSqlServer(Variant(p.database), Variant(p.host + ":" + QString::number(p.port)),
                                                     Variant(role), Variant(secret), true);
        db.DisconnettiDatabase();
        // Expected to fail, which requires a server that really checks this login's password:
        // under trust authentication any text would connect.
        const bool trimmed = db.ConnettiDatabaseSqlServer(
            Variant(p.database), Variant(p.host + ":" + QString::number(p.port)), Variant(role),
            Variant(secret.trimmed()), true);
        db.DisconnettiDatabase();
        // Both results are kept in variables and judged only after the role is removed, so it does
        // not stay on the server when one of them is wrong.
        cn->Execute("DROP ROLE " + role);
        EXPECT_TRUE(ok);
        EXPECT_FALSE(trimmed);
    }
    // The part looked for is common to the password and its trimmed form, so a message showing
    // either of them fails.
    for (const auto& m : ui.messages) EXPECT_FALSE(m.prompt.contains("p;w'd")) << m.prompt.toStdString();
}

// An embedded file only: no server database is held this way.
TEST(ClsDBFile, FileHeldExclusivelyByAnotherInstance) {
    ScriptedUserInterface ui;
    QTemporaryDir dir;
    const QString file = dir.path() + "/Ravo.mdb";
    db::ConnectionPtr holder = db::Connection::CreateFile(file);
    holder->Execute("CREATE TABLE t (x INTEGER)");
    holder->Execute("PRAGMA locking_mode=EXCLUSIVE");
    holder->Execute("INSERT INTO t VALUES (1)");
    clsDB db;
    EXPECT_FALSE(db.ConnettiDatabaseJet(Variant(file), Variant("")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Archivi bloccati in modo esclusivo da un'altro utente o istanza.");
    holder->Close();
    ui.messages.clear();
    EXPECT_TRUE(db.ConnettiDatabaseJet(Variant(file), Variant("")));
    db.DisconnettiDatabase();
    // There is no fixture here to release the global connection, so the test does it itself.
    modRavoServer::cnGlobale.reset();
}

// ---- conversion of old databases ----

TEST_P(ClsDB, ConvertedMarkFollowsVersioneArchivi) {
    clsDB db;
    db.cn = cn;
    EXPECT_TRUE(db.IsNuovoDBRavo()) << "a new company is current";
    cn->Execute("UPDATE [Versione Archivi] SET [NuovoDBRavo] = NULL WHERE [ID] = 1");
    EXPECT_FALSE(db.IsNuovoDBRavo()) << "Null counts as False";
    // No row at all must read as not converted, like the Null just before.
    cn->Execute("DELETE FROM [Versione Archivi]");
    EXPECT_FALSE(db.IsNuovoDBRavo());
    // The answer says nothing about success; what tells is reading the mark again. The table was
    // emptied above, so the call has to add the row, and the count below shows it adds just one.
    EXPECT_FALSE(db.SetNuovoDBRavo()) << "its result is always False";
    EXPECT_TRUE(db.IsNuovoDBRavo());
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Versione Archivi]")), 1);
    cn->Execute("DROP TABLE [Versione Archivi]");
    // The table was dropped by a plain statement, so what the connection knows of the catalogue is
    // renewed before clsDB looks for the table.
    cn->InvalidateCatalog();
    EXPECT_FALSE(db.IsNuovoDBRavo());
    EXPECT_THROW(db.SetNuovoDBRavo(), RuntimeError) << "the table is not created here";
}

TEST_P(ClsDB, UpgradeCopiesLogsAndMarksTheDatabase) {
    // The log size checked further down follows from this number: two opening lines and one for
    // each field make 191, and the split after the last CR LF adds an empty item, 192.
    ASSERT_EQ(clsDB::MappaCampi().size(), 189u);
    // An old column beside the current one, as an old company has it.
    cn->Execute(QString("ALTER TABLE [Tabella Azienda Ravo] ADD COLUMN [NumTelResidenza] ") +
                (isPostgres() ? "citext" : "TEXT"));
    cn->InvalidateCatalog();
    cn->Execute("DELETE FROM [Tabella Azienda Ravo]");
    // The apostrophe, the semicolon and the accented letter must reach the new column unchanged.
    cn->Execute("INSERT INTO [Tabella Azienda Ravo] ([NumTelResidenza]) VALUES ('0039 06 1234''5; è')");
    // The new column already holds a value while the old one is Null: the copy overwrites it with
    // Null and does not skip the row.
    cn->Execute("INSERT INTO [Tabella Azienda Ravo] ([NumTelResidenza], [TelefonoResidenza]) VALUES (NULL, 'x')");
    cn->Execute("DELETE FROM [Versione Archivi]");

    clsDB db;
    db.cn = cn;
    // On PostgreSQL a failed statement makes the whole transaction unusable unless a savepoint
    // surrounds it. Most copies fail here, so the commit and the copied row found afterwards show
    // that each failure stays confined.
    cn->BeginTrans(); // a failed copy must not spoil the caller's transaction
    EXPECT_FALSE(db.AggiornaCampiDb()) << "this database lacks most old columns";
    cn->CommitTrans();
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Tabella Azienda Ravo] WHERE [TelefonoResidenza] = "
                                  "'0039 06 1234''5; è'")),
              1);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Tabella Azienda Ravo] WHERE [TelefonoResidenza] IS NULL")), 1)
        << "a Null old value gives Null";

    const QString log = clsDB::PercorsoLogAggiornamento();
    EXPECT_EQ(log, m_home.path() + "/Temp/AggiornamentoArchivi.txt");
    // Exactly one document is opened for the user, the log itself.
    EXPECT_EQ(opened, QStringList({log}));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    QStringList lines = QString::fromUtf8(raw).split("\r\n");
    ASSERT_EQ(lines.size(), 192);
    EXPECT_EQ(lines[191], "");
    EXPECT_EQ(lines[0], "Segnalazioni per aggiornamento DB Ravo - Data: " +
                            QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(lines[1], QString(64, '-'));
    EXPECT_EQ(lines[2], "Aggiornamento del campo  NumNoteCredito nella tabella Allegati non riuscito.");
    EXPECT_EQ(lines[190], "Aggiornamento del campo  TelefonoResidenza nella tabella Tabella Azienda Ravo riuscito.");
    EXPECT_FALSE(raw.contains("NumTelResidenza")) << "the log names the current column only";

    // Failed copies still end in a marked database: the program now writes the current
    // column, and a second conversion would put the old value back over it.
    EXPECT_FALSE(db.SetNuovoDBRavo());
    EXPECT_TRUE(db.IsNuovoDBRavo()) << "marked whatever the single copies gave";
    // A second object on the same connection, so the mark is read from the database and not from
    // something db remembers.
    clsDB later;
    later.cn = cn;
    EXPECT_TRUE(later.IsNuovoDBRavo()) << "the caller refuses a second conversion";
}

// A full disk under the log (at its start, after its first blocks or at its end) is
// named in Italian before anything is shown: the older log stays whole, nothing is
// opened for the user as if it were the update's account.
TEST_P(ClsDB, UpgradeLogOnAFullDiskIsNamedAndNeverShown) {
    clsDB db;
    db.cn = cn;
    const QString log = clsDB::PercorsoLogAggiornamento();
    // The home folder is new and empty; Temp must exist before the older log can be written there.
    ASSERT_TRUE(QDir().mkpath(m_home.path() + "/Temp"));
    ASSERT_TRUE(ScritturaFile::Scrivi(log, "log precedente\r\n"));
    const test::FineDiscoPieno fine;
    for (const qint64 liberi : {qint64(0), qint64(4096), qint64(8192)}) {
        SCOPED_TRACE(liberi);
        opened.clear();
        // Simulates a disk with this many bytes left, for the log's path only; -1 ends the
        // simulation before the results are checked.
        ScritturaFile::ProvaDiscoPieno(liberi, log);
        // Starts empty, so an update that raises nothing fails the comparison with the message.
        QString errore;
        try {
            db.AggiornaCampiDb();
        } catch (const RuntimeError& e) {
            errore = e.Description();
        }
        ScritturaFile::ProvaDiscoPieno(-1);
        EXPECT_EQ(errore, "Impossibile scrivere il file " + log + ": disco pieno, liberare spazio e riprovare.");
        EXPECT_TRUE(opened.isEmpty());
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("log precedente\r\n"));
    }
}

TEST_P(ClsDB, CopyFailsCleanlyOnMissingColumnsOrTable) {
    clsDB db;
    db.cn = cn;
    EXPECT_FALSE(db.CopiaCampoInTabella(Variant("Tabella Azienda Ravo"), Variant("Nessuna"),
                                        Variant("TelefonoResidenza")));
    EXPECT_FALSE(db.CopiaCampoInTabella(Variant("Nessuna tabella"), Variant("a"), Variant("b")));
    // The closing bracket must stay part of the table's name: if it ended the quoted name, the
    // rest would run as a second statement. The check after it shows that the table is still
    // there.
    EXPECT_FALSE(db.CopiaCampoInTabella(Variant("Tabella Azienda Ravo]; DROP TABLE [Versione Archivi"), Variant("a"),
                                        Variant("b")));
    EXPECT_TRUE(modRavoServer::EsisteTabella(cn, "Versione Archivi"));
    // The same call with columns that exist succeeds, also after the failures above, which
    // therefore left the connection usable.
    EXPECT_TRUE(db.CopiaCampoInTabella(Variant("Tabella Azienda Ravo"), Variant("TelefonoSedeLegale"),
                                       Variant("TelefonoResidenza")));
}

TEST_P(ClsDB, NullCorrectionsOfTheJournal) {
    clsDB db;
    db.cn = cn;
    // Bare stand-ins of the two tables with the columns the corrections touch.
    const char* cols[] = {"TipoRigaIvaNormale", "IndClientefornitore", "CodClientefornitore", "SerieDocumento",
                          "CodiceIva",          "ContropIvaIndeduc",   "IndicatoreCliFor",    "CodiceCliFor",
                          "Stringa10indicatori", "Valuta"};
    const QString text = isPostgres() ? "citext" : "TEXT";
    for (const char* t : {"Prima Nota", "Piano Dei Conti"}) {
        // On PostgreSQL other objects may depend on these tables and would stop the drop without
        // CASCADE, a word SQLite does not accept here.
        cn->Execute(QString("DROP TABLE IF EXISTS [%1]").arg(t) + (isPostgres() ? " CASCADE" : ""));
    }
    cn->InvalidateCatalog();
    EXPECT_FALSE(db.RistrutturaPrimaNota()) << "missing tables";
    // The columns have neither a default nor a constraint, so a row inserted with its ID alone
    // holds Null in all the others, which is what the corrections look for.
    QString ddl = "CREATE TABLE [Prima Nota] ([ID] INTEGER";
    for (const char* c : cols) ddl += QString(", [%1] %2").arg(c, text);
    cn->Execute(ddl + ")");
    cn->Execute("CREATE TABLE [Piano Dei Conti] ([Gruppo] " + text + ", [Conto] " + text + ", [Sottoconto] " + text + ")");
    cn->InvalidateCatalog();
    cn->Execute("INSERT INTO [Prima Nota] ([ID]) VALUES (1)");
    // A row with two values already set: they must come through untouched, while row 1 has
    // everything to correct.
    cn->Execute("INSERT INTO [Prima Nota] ([ID], [Stringa10indicatori], [Valuta]) VALUES (2, 'R 0 S     ', 'EUR')");
    cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo]) VALUES ('01')");

    EXPECT_TRUE(db.RistrutturaPrimaNota());
    for (const char* c : cols) {
        // This column has a default of its own, checked below, where the others become an empty
        // text.
        if (QString(c) == "Stringa10indicatori") continue;
        EXPECT_EQ(cn->Scalar(QString("SELECT [%1] FROM [Prima Nota] WHERE [ID] = 1").arg(c)), Variant("")) << c;
    }
    const Variant s = cn->Scalar("SELECT [Stringa10indicatori] FROM [Prima Nota] WHERE [ID] = 1");
    // Ten characters, with a zero in the third place and blanks elsewhere; the length is checked
    // too because the column is read by position.
    EXPECT_EQ(s, Variant("  0       "));
    EXPECT_EQ(vb::AsText(s).size(), 10);
    EXPECT_EQ(cn->Scalar("SELECT [Stringa10indicatori] FROM [Prima Nota] WHERE [ID] = 2"), Variant("R 0 S     "));
    EXPECT_EQ(cn->Scalar("SELECT [Gruppo] FROM [Piano Dei Conti]"), Variant("01"));
    EXPECT_EQ(cn->Scalar("SELECT [Sottoconto] FROM [Piano Dei Conti]"), Variant(""));
    EXPECT_TRUE(db.RistrutturaPrimaNota()) << "a second run changes nothing and succeeds";
    // Only row 1 got the empty currency; row 2 still has EUR after both runs.
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Prima Nota] WHERE [Valuta] = ''")), 1);
}

// VAT lines that stored the customer or supplier code as a number get the six
// digits the document check looks for; accounting lines and other texts stay.
TEST_P(ClsDB, CodiciCliForDelleRigheIva) {
    clsDB db;
    db.cn = cn;
    // Removes the rows already there, so each registration number below finds one row only.
    cn->Execute("DELETE FROM [Prima Nota]");
    struct Riga { const char* numero; const char* tipo; const char* codice; const char* atteso; };
    // On the lines of type I, "1" becomes "000001" and "99999" becomes "099999", a zero becomes
    // empty, while a code already of six digits, an empty one and "12a", which is no number, stay.
    // The line without type keeps its "0".
    const Riga righe[] = {{"00001", "I", "1", "000001"},   {"00002", "I", "0", ""},
                          {"00003", "I", "000012", "000012"}, {"00004", "I", "", ""},
                          {"00005", "", "0", "0"},          {"00006", "I", "12a", "12a"},
                          {"00007", "I", "99999", "099999"}};
    for (const Riga& r : righe)
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[CodiceCliFor]) VALUES (?, ?, '001', 'A', ?)",
                    {Variant(QString(r.numero)), Variant(QString(r.tipo)), Variant(QString(r.codice))});
    ASSERT_TRUE(db.RistrutturaPrimaNota());
    // Run twice before anything is compared, so the expected values also prove that a padded or
    // emptied code is not changed again.
    ASSERT_TRUE(db.RistrutturaPrimaNota()) << "a second run finds nothing to change";
    for (const Riga& r : righe)
        EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [CodiceCliFor] FROM [Prima Nota] WHERE [NumeroRegistrazione] = ?",
                                        {Variant(QString(r.numero))})),
                  QString(r.atteso))
            << r.numero;
}

// Creates the TEST_P cases above for both kinds of database; without it gtest has no parameters
// for them and none would run. The ClsDBFile test is a plain TEST and runs once.
RAVO_BOTH_KINDS(ClsDB);

} // namespace
