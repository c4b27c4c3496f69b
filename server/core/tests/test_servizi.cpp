// Settings store, users and menu rights, ownership stamp, table probe and drop,
// lookup and currency decimals, on both kinds.
#include "DbTest.h"
#include "RifiutaScrittura.h"
#include "SecondaPostazione.h"
#include "QtPrinters.h"
#include "core/LettureTransazione.h"
#include "core/PasswordHash.h"
#include "core/clsLookup.h"
#include "core/clsRiferimentiStandard.h"
#include "core/clsUtenti.h"
#include "core/modComuniRavo.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

using namespace ravo;

namespace {

// Fixture for both database kinds. DbTest supplies the open connection cn, and the tests run the
// service classes on it and then check the result with plain SQL on the same connection. Stamp,
// further down, derives from it.
class Servizi : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here. Without the check, the lines after it would run with no usable
        // connection.
        if (IsSkipped() || HasFatalFailure()) return;
        // Module functions that are called without a connection argument, such as
        // GetDecimaliValuta(code), depend on this global one, so it has to point at the test's own
        // database.
        modRavoServer::cnGlobale = cn;
    }
    void TearDown() override {
        // The global reference is dropped before the base takes the connection down, so that it
        // neither outlives the test nor reaches the next one.
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }
    // Gives the first column of the first row as a number. Several tests use it to read a plain
    // value, such as an ID or a window handle, so the expected number is not always a row count.
    long count(const QString& sql, const std::vector<Variant>& params = {}) { return vb::CLng(cn->Scalar(sql, params)); }
    // citext compares without regard to case on the server kind. Tables made here therefore have
    // text columns that behave like that, which matters where a test expects an exact comparison.
    QString text() const { return isPostgres() ? "citext" : "TEXT"; }
    // The currencies' table, made where the template lacks it, holding only the yen with no decimals.
    void valuteConYen() {
        if (!modRavoServer::EsisteTabella(cn, "Valute")) {
            cn->Execute("CREATE TABLE [Valute] ([Codice Valuta] " + text() + " PRIMARY KEY, [Numero decimali valuta] INTEGER)");
            // The table was made with a direct statement, so the connection has to be told that
            // what it knows of the catalog is out of date.
            cn->InvalidateCatalog();
        }
        // Rows the template may already hold are removed first. The tests count on one row in the
        // table and on codes such as USD having none.
        cn->Execute("DELETE FROM [Valute]");
        cn->Execute("INSERT INTO [Valute] ([Codice Valuta], [Numero decimali valuta]) VALUES ('JPY', 0)");
    }

    // It is never handed to the code under test: existing is enough for it to receive the
    // messages. Each test has a fresh one, so the counts of messages and beeps start at zero.
    ScriptedUserInterface ui;
};

// ---- settings store ----

TEST_P(Servizi, SettingsStoreReadsDefaultsAndKeepsBothValues) {
    clsRiferimentiStandard rif;
    rif.cn = cn;
    // With no default given, a missing name reads as an empty text and not as Null. With one
    // given, the default comes back as it was passed, here the number 7.
    EXPECT_EQ(rif.GetRiferimentoStandard(Variant("Mai salvato")), Variant(""));
    EXPECT_EQ(rif.GetRiferimentoStandard(Variant("Mai salvato"), Variant(7)), Variant(7));
    EXPECT_EQ(rif.GetRiferimentoStandardMemo(Variant("Mai salvato"), Variant("d")), Variant("d"));

    struct Case { QString name; Variant value; Variant expected; };
    // Values go in as different types and come back as text: outer spaces are cut ("  FA  " gives
    // "FA"), and 1.5 is written with a decimal comma. Names and values with apostrophes and
    // semicolons have to come back unchanged.
    const Case cases[] = {
        {"Accesso PC-01", Variant("Supervisore"), Variant("Supervisore")},
        {"Import fatture XML: caucont fatture", Variant("  FA  "), Variant("FA")},
        {"L'anno; DROP TABLE [Tabella Utenti]; --", Variant("valore con l'apostrofo; e perché"),
         Variant("valore con l'apostrofo; e perché")},
        {"Numero", Variant(1.5), Variant("1,5")},
        {"Spunta", Variant(qint16(1)), Variant("1")},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(rif.SetRiferimentoStandard(Variant(c.name), c.value));
        // The default "x" differs from all the expected values, so a row that was not stored or
        // not found shows up as "x" instead of passing by chance.
        EXPECT_EQ(rif.GetRiferimentoStandard(Variant(c.name), Variant("x")), c.expected) << c.name.toStdString();
    }
    // One of the names above contains a DROP TABLE statement. The users' table still being there
    // shows that the name was taken as data and not run.
    EXPECT_TRUE(modRavoServer::EsisteTabella(cn, "Tabella Utenti"));

    // A second store of the same name keeps one row with the last value.
    rif.SetRiferimentoStandard(Variant("Accesso PC-01"), Variant("Mario"));
    // The store has to update the row when the name exists. A second insert would either break the
    // key or leave two values to choose from.
    EXPECT_EQ(count("SELECT count(*) FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?", {Variant("Accesso PC-01")}), 1);
    EXPECT_EQ(rif.GetRiferimentoStandard(Variant("Accesso PC-01")), Variant("Mario"));

    // The short and the long value of one name are independent.
    rif.SetRiferimentoStandardMemo(Variant("Accesso PC-01"), Variant(QString(5000, 'm')));
    EXPECT_EQ(rif.GetRiferimentoStandard(Variant("Accesso PC-01")), Variant("Mario"));
    EXPECT_EQ(rif.GetRiferimentoStandardMemo(Variant("Accesso PC-01")), Variant(QString(5000, 'm')));
    // Here the row is created by the long value alone, so its short column was never written. The
    // short reader must treat that like a missing name and give the default.
    rif.SetRiferimentoStandardMemo(Variant("Solo memo"), Variant("lungo"));
    EXPECT_EQ(rif.GetRiferimentoStandard(Variant("Solo memo"), Variant("def")), Variant("def"))
        << "a row made by the memo writer has no short value";

    // A stored Null reads as the default.
    rif.SetRiferimentoStandard(Variant("Nullo"), Variant::null());
    EXPECT_EQ(rif.GetRiferimentoStandard(Variant("Nullo"), Variant("def")), Variant("def"));
}

TEST_P(Servizi, SettingsWritesFollowTheCallersTransaction) {
    clsRiferimentiStandard rif;
    rif.cn = cn;
    cn->BeginTrans();
    rif.SetRiferimentoStandard(Variant("In transazione"), Variant("1"));
    cn->RollbackTrans();
    // The rollback takes the setting away, so the store did its work inside the caller's
    // transaction and did not commit by itself. The default "no" proves that the row is gone.
    EXPECT_EQ(rif.GetRiferimentoStandard(Variant("In transazione"), Variant("no")), Variant("no"));
}

// A name stored by another writer between the look for it and the insert: the
// store still succeeds, with its value, in the one row of the name. (On the server
// kind the row a trigger adds counts as the statement's own, as no other
// workstation's row ever does: the eight workstations below cover that kind.)
TEST_P(Servizi, SettingStoredMeanwhileIsWrittenOver) {
    if (isPostgres()) GTEST_SKIP() << "the file kind's case";
    clsRiferimentiStandard rif;
    rif.cn = cn;
    // Two passes, because the short and the long value have separate writers and each has to cope
    // with the row appearing before its insert.
    for (const bool memo : {false, true}) {
        const QString nome = memo ? QStringLiteral("Nota presa altrove") : QStringLiteral("Presa altrove");
        test::OccupaChiave(cn, isPostgres(), QStringLiteral("Riferimenti Standard"), {{"Nome riferimento", nome}},
                           {"Nome riferimento"});
        // The insert meets a key that is already taken. The writer has to absorb that and write
        // its value over the row; letting the error out would fail here.
        if (memo) EXPECT_NO_THROW(rif.SetRiferimentoStandardMemo(Variant(nome), Variant("mia")));
        else EXPECT_NO_THROW(rif.SetRiferimentoStandard(Variant(nome), Variant("mia")));
        EXPECT_EQ(memo ? rif.GetRiferimentoStandardMemo(Variant(nome)) : rif.GetRiferimentoStandard(Variant(nome)),
                  Variant("mia"));
        EXPECT_EQ(count("SELECT count(*) FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?", {Variant(nome)}), 1);
        // The trigger set up for this pass must go before the next one, which sets up its own for
        // another name.
        cn->Execute("DROP TRIGGER occupa");
    }
}

// The return value tells whether the stored number changed, so a caller can tell a raise from a
// request that was already covered. An equal number counts as no change.
TEST_P(Servizi, NumericSettingOnlyGrows) {
    clsRiferimentiStandard rif;
    rif.cn = cn;
    const Variant k("Ultimo NumDoc C/R registro 1/01/2026/A");
    EXPECT_TRUE(rif.AlzaRiferimentoNumerico(k, 20)) << "a missing name is stored";
    EXPECT_EQ(rif.GetRiferimentoStandard(k), Variant("20"));
    struct Case { qint64 numero; bool cambia; const char* atteso; };
    // The cases run in order on one row and each builds on the last: 15 and 20 leave 20, 100
    // raises it, and 99 is then refused although it is above the starting value.
    for (const Case c : {Case{15, false, "20"}, Case{20, false, "20"}, Case{100, true, "100"}, Case{99, false, "100"}}) {
        EXPECT_EQ(rif.AlzaRiferimentoNumerico(k, c.numero), c.cambia) << c.numero;
        EXPECT_EQ(rif.GetRiferimentoStandard(k), Variant(c.atteso)) << c.numero;
    }
    // Compared as whole numbers, not as text ("9" < "10"); text that is no number counts 0.
    rif.SetRiferimentoStandard(k, Variant("9"));
    // Compared as text, "10" would come before "9" and the raise would be refused. As numbers, 10
    // is greater than 9 and is stored.
    EXPECT_TRUE(rif.AlzaRiferimentoNumerico(k, 10));
    rif.SetRiferimentoStandard(k, Variant("abc"));
    EXPECT_TRUE(rif.AlzaRiferimentoNumerico(k, 1));
    EXPECT_EQ(rif.GetRiferimentoStandard(k), Variant("1"));
    rif.SetRiferimentoStandard(k, Variant::null());
    // A Null value does not block the raise: the row exists, holds no number, and takes 3.
    EXPECT_TRUE(rif.AlzaRiferimentoNumerico(k, 3));
    EXPECT_EQ(rif.GetRiferimentoStandard(k), Variant("3"));
}

// A workstation that stores a new setting as soon as the others are ready: its
// index as the value; "memo" stores the long value.
RAVO_SECONDA_POSTAZIONE(ScriveImpostazioneNuova) {
    // The arguments are the shared folder, the index of this workstation and the mode. value()
    // gives an empty text for a missing argument, and a mode other than "memo" takes the short
    // store.
    const QDir cartella(argomenti.value(0));
    // Each workstation announces itself with a file of its own, numbered by its index, so the test
    // can tell when all of them are up.
    QFile pronta(cartella.filePath(QStringLiteral("pronta") + argomenti.value(1)));
    if (!pronta.open(QIODevice::WriteOnly)) return QStringLiteral("cartella non scrivibile");
    pronta.close();
    // Waits for the starting file in steps of 5 ms, 6000 times at most, about 30 seconds. After
    // that it goes on anyway, so a test that stopped halfway does not leave it waiting for ever.
    for (int i = 0; i < 6000 && !QFile::exists(cartella.filePath(QStringLiteral("via"))); ++i) QThread::msleep(5);
    clsRiferimentiStandard rif;
    rif.cn = cn;
    const Variant valore(QStringLiteral("CF") + argomenti.value(1));
    if (argomenti.value(2) == QLatin1String("memo"))
        rif.SetRiferimentoStandardMemo(Variant(QStringLiteral("Liquidazioni periodiche - note")), valore);
    else
        rif.SetRiferimentoStandard(Variant(QStringLiteral("Spesometro codice fiscale intermediario")), valore);
    // This text is what Esito() hands to the test, which takes it as the sign that the store went
    // through.
    return QStringLiteral("fatto");
}

// Eight workstations store one setting that none had yet, all at once: each one's
// store succeeds and one row keeps the value of one of them.
TEST_P(Servizi, EightWorkstationsStoreOneNewSettingAtOnce) {
    for (const bool memo : {false, true}) {
        SCOPED_TRACE(memo ? "memo" : "short value");
        // A new folder for each pass. With a shared one, the files of the first pass would still
        // be there and the second would start before its workstations were ready.
        QTemporaryDir cartella;
        ASSERT_TRUE(cartella.isValid());
        // The workstations are held by pointer for the whole pass, since they have to run side by
        // side and be asked for their outcome only after the start.
        std::vector<std::unique_ptr<test::SecondaPostazione>> postazioni;
        for (int i = 0; i < 8; ++i)
            postazioni.push_back(std::make_unique<test::SecondaPostazione>(
                *this, "ScriveImpostazioneNuova",
                QStringList{cartella.path(), QString::number(i), memo ? QStringLiteral("memo") : QString()}));
        const auto pronte = [&] {
            for (int i = 0; i < 8; ++i)
                if (!QFile::exists(QDir(cartella.path()).filePath(QStringLiteral("pronta") + QString::number(i))))
                    return false;
            return true;
        };
        // The same limit of about 30 seconds as on the other side. If a workstation never reports,
        // the test goes on and the outcomes below show which one failed.
        for (int i = 0; i < 6000 && !pronte(); ++i) QThread::msleep(5);
        // Creating this file releases all the waiting workstations together. They look for it
        // every 5 ms, so their stores fall close to each other and compete for the same new row.
        QFile via(QDir(cartella.path()).filePath(QStringLiteral("via")));
        ASSERT_TRUE(via.open(QIODevice::WriteOnly));
        via.close();
        QStringList esiti;
        for (auto& p : postazioni) esiti << p->Esito();
        // Comparing the whole list shows the eight outcomes, in order of index, in a single
        // failure message.
        EXPECT_EQ(esiti, QStringList(8, QStringLiteral("fatto")));
        const QString nome = memo ? QStringLiteral("Liquidazioni periodiche - note")
                                  : QStringLiteral("Spesometro codice fiscale intermediario");
        EXPECT_EQ(count("SELECT count(*) FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?", {Variant(nome)}), 1);
        clsRiferimentiStandard rif;
        rif.cn = cn;
        const QString valore =
            vb::AsText(memo ? rif.GetRiferimentoStandardMemo(Variant(nome)) : rif.GetRiferimentoStandard(Variant(nome)));
        // Which workstation writes last is not fixed, so the check accepts the value of any of
        // them, "CF" followed by an index, and refuses an empty one.
        EXPECT_TRUE(valore.startsWith(QLatin1String("CF"))) << valore.toStdString();
    }
}

// ---- literals in real statements ----

TEST_P(Servizi, LiteralsAndConditionsRunOnTheEngine) {
    using namespace modComuniRavo;
    // The column types differ by kind, but both must hold -1234.5678 without losing a digit;
    // numeric(19,4) has just the four decimals needed.
    cn->Execute(QString("CREATE TABLE [Prova Literali] ([ID] INTEGER, [Testo] %1, [Data] %2, [Importo] %3, [N] INTEGER)")
                    .arg(text(), isPostgres() ? "timestamp" : "TEXT", isPostgres() ? "numeric(19,4)" : "NUMERIC"));
    cn->InvalidateCatalog();
    const QDateTime d(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC);
    // The text holds an apostrophe, double quotes, a semicolon, a comment mark and a bracketed
    // word. The brackets matter because statements here write names as [name], which PostgreSQL
    // does not accept by itself: the conversion must leave literals alone.
    const Variant testo("l'è; \"ok\" -- [x]");
    cn->Execute("INSERT INTO [Prova Literali] ([ID], [Testo], [Data], [Importo], [N]) VALUES (1, " + TestoSQL(testo) +
                ", " + DataSQL(Variant(d)) + ", " + ImportoSQL(Variant(Currency::fromDecimalText("-1234.5678"))) +
                ", 7)");
    // The second row is the empty one. It gets an empty text, no date, a Null amount and a Null
    // number, so that the conditions for empty values have something to find.
    cn->Execute("INSERT INTO [Prova Literali] ([ID], [Testo], [Data], [Importo], [N]) VALUES (2, " +
                TestoSQL(Variant("")) + ", " + DataSQL(Variant("")) + ", " + ImportoSQL(Variant::null()) + ", NULL)");
    EXPECT_EQ(cn->Scalar("SELECT [Testo] FROM [Prova Literali] WHERE [ID] = 1"), testo);
    const QString where = " FROM [Prova Literali] WHERE";
    // These statements select the ID, so the 1 expected here and in the next four checks means
    // "row 1 was found", and the 2 after them means the empty row.
    EXPECT_EQ(count("SELECT [ID]" + where + CondizioneSQLTesto(testo, "[Testo]")), 1);
    EXPECT_EQ(count("SELECT [ID]" + where + CondizioneSQLData(Variant(d), "[Data]")), 1);
    // The amount is given as a user would type it, with a point for thousands and a comma for
    // decimals, and has to match the stored -1234.5678.
    EXPECT_EQ(count("SELECT [ID]" + where + CondizioneSQLDecimale(Variant("-1.234,5678"), "[Importo]")), 1);
    EXPECT_EQ(count("SELECT [ID]" + where + CondizioneSQLNumerica(Variant(7), "[N]")), 1);
    EXPECT_EQ(count("SELECT [ID]" + where + CondizioneSQLTestoNonVuoto(testo, "[Testo]")), 1);
    EXPECT_EQ(count("SELECT [ID]" + where + CondizioneSQLTesto(Variant(""), "[Testo]")), 2);
    // A Null date asks for the rows without a date and finds row 2, while the empty text further
    // down matches no row. The two are not interchangeable.
    EXPECT_EQ(count("SELECT [ID]" + where + CondizioneSQLData(Variant::null(), "[Data]")), 2);
    EXPECT_EQ(count("SELECT [ID]" + where + CondizioneSQLNumerica(Variant(""), "[N]")), 2);
    EXPECT_EQ(count("SELECT count(*)" + where + CondizioneSQLData(Variant(""), "[Data]")), 0)
        << "no date matches nothing";
    // The date is read day first: 1 March 2024 is after 29 February, so row 1 matches. Read as 3
    // January it would not. Row 2 has no date and never satisfies a comparison.
    EXPECT_EQ(count("SELECT count(*)" + where + " [Data] < " + DataSQL(Variant("01/03/2024"))), 1);
    EXPECT_EQ(count("SELECT count(*)" + where + " [Importo] = 0"), 1) << "Null amount written as 0";
}

// ---- users ----

TEST_P(Servizi, LoginCases) {
    clsUtenti u;
    u.cn = cn;
    // The template's own users are removed so that the checks for an empty table and for the first
    // supervisor start from a known state.
    cn->Execute("DELETE FROM [Tabella Utenti]");
    db::Recordset t;
    EXPECT_FALSE(u.LocalizzaTuttiRecord(t));
    // Called twice on purpose: the second call has to find the supervisor and add nothing, which
    // the count of one record below confirms.
    u.Verifica_Crea_Supervisore();
    u.Verifica_Crea_Supervisore();
    EXPECT_TRUE(u.LocalizzaTuttiRecord(t));
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(vb::AsText(t.Fields("username").Value()), "Supervisore");

    // The name and the password both contain apostrophes, and the password has outer spaces as
    // well. The third argument ends up in the HWnd column, as checked further down.
    EXPECT_EQ(u.Salva_Record(Variant("O'Brien"), Variant(" a'b; è "), Variant(1234), Variant(0)), Variant(true));
    EXPECT_EQ(u.Salva_Record(Variant("Senza"), Variant(""), Variant(1), Variant(0)), Variant(true));
    struct Case { const char* user; const char* typed; bool ok; };
    // Passwords are compared exactly: outer spaces and case both count. An empty password opens
    // only a user who has an empty one, and an unknown name fails even with nothing typed.
    const Case cases[] = {
        {"Supervisore", "", true},   {"Supervisore", "x", false},     {"Supervisore", " ", false},
        {"O'Brien", " a'b; è ", true}, {"O'Brien", "a'b; è", false},  {"O'Brien", " A'B; È ", false},
        {"O'Brien", "", false},      {"Senza", "", true},             {"Senza", "x", false},
        {"Nessuno", "", false},      {"' OR '1'='1", "' OR '1'='1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u.Verifica_Password(Variant(c.user), Variant(c.typed)), c.ok) << c.user << " / " << c.typed;

    // The column holds a salted hash, never the password.
    const QString stored = vb::AsText(cn->Scalar("SELECT [password] FROM [Tabella Utenti] WHERE [username] = ?",
                                                 {Variant("O'Brien")}));
    EXPECT_TRUE(PasswordHash::IsHash(stored));
    EXPECT_FALSE(stored.contains("a'b"));
    EXPECT_EQ(count("SELECT [HWnd] FROM [Tabella Utenti] WHERE [username] = ?", {Variant("O'Brien")}), 1234);

    // Saving again keeps one row; the new password replaces the old, with a new salt.
    u.Salva_Record(Variant("O'Brien"), Variant("nuova"), Variant(9), Variant(0));
    EXPECT_EQ(count("SELECT count(*) FROM [Tabella Utenti] WHERE [username] = ?", {Variant("O'Brien")}), 1);
    EXPECT_TRUE(u.Verifica_Password(Variant("O'Brien"), Variant("nuova")));
    EXPECT_FALSE(u.Verifica_Password(Variant("O'Brien"), Variant(" a'b; è ")));
    EXPECT_TRUE(u.ExistsUtente(Variant("O'Brien")));
    EXPECT_TRUE(u.DeleteUtente(Variant("O'Brien")));
    EXPECT_FALSE(u.ExistsUtente(Variant("O'Brien")));
    // Deleting one user must leave the others in place.
    EXPECT_TRUE(u.ExistsUtente(Variant("Senza")));
}

TEST_P(Servizi, PlainTextPasswordsOfOlderDatabasesAreHashedAtLogin) {
    clsUtenti u;
    u.cn = cn;
    // The rows are written directly, since saving through clsUtenti would store a hash. The space
    // at the end of the password is there to show that it is not trimmed.
    cn->Execute("INSERT INTO [Tabella Utenti] ([username], [password]) VALUES ('Vecchio', 'segreto ')");
    cn->Execute("INSERT INTO [Tabella Utenti] ([username], [password], [HWnd]) VALUES ('Nullo', NULL, NULL)");
    // Neither attempt matches "segreto ": the first lacks the final space, the second differs in
    // case.
    EXPECT_FALSE(u.Verifica_Password(Variant("Vecchio"), Variant("segreto")));
    EXPECT_FALSE(u.Verifica_Password(Variant("Vecchio"), Variant("SEGRETO ")));
    EXPECT_EQ(cn->Scalar("SELECT [password] FROM [Tabella Utenti] WHERE [username] = 'Vecchio'"), Variant("segreto "))
        << "a failed login changes nothing";
    EXPECT_TRUE(u.Verifica_Password(Variant("Vecchio"), Variant("segreto ")));
    const QString now = vb::AsText(cn->Scalar("SELECT [password] FROM [Tabella Utenti] WHERE [username] = 'Vecchio'"));
    // The first successful login is the moment at which the typed text is known to be right, so
    // that is when the stored value is replaced by its hash.
    EXPECT_TRUE(PasswordHash::IsHash(now));
    // The second login goes through the hash and no longer through the plain comparison, and must
    // give the same answer.
    EXPECT_TRUE(u.Verifica_Password(Variant("Vecchio"), Variant("segreto ")));
    // Once a value is a hash, it must not be compared as plain text as well. Otherwise the content
    // of the column would itself open the account.
    EXPECT_FALSE(u.Verifica_Password(Variant("Vecchio"), Variant(now))) << "the hash itself is no password";
    // A Null password behaves as an empty one, so such a user gets in by typing nothing.
    EXPECT_TRUE(u.Verifica_Password(Variant("Nullo"), Variant("")));
}

TEST_P(Servizi, MenuRights) {
    clsUtenti u;
    u.cn = cn;
    ASSERT_TRUE(u.EsisteTabellaUtentiAutorizzazioni());
    // No row for the user and the item reads as state 0, the same answer that a Null state gives
    // further down.
    EXPECT_EQ(u.GetStatoVoceMenu(Variant("Mario"), Variant("Menu"), Variant("mnuSalva")), 0);
    // The state is written as 2 and then as 1 for the same item. The second write must replace the
    // first, hence the single row counted after the loop.
    for (int stato : {2, 1}) {
        EXPECT_TRUE(u.SalvaRecordUtenteAutorizzazioni(Variant("L'utente"), Variant("Menu"), Variant("mnuSalva"),
                                                      Variant(stato)));
        EXPECT_EQ(u.GetStatoVoceMenu(Variant("L'utente"), Variant("Menu"), Variant("mnuSalva")), stato);
    }
    EXPECT_EQ(count("SELECT count(*) FROM [Tabella Utenti Autorizzazioni]"), 1);
    u.SalvaRecordUtenteAutorizzazioni(Variant("L'utente"), Variant("Menu"), Variant("mnuStampa"), Variant(0));
    cn->Execute("UPDATE [Tabella Utenti Autorizzazioni] SET [Stato] = NULL WHERE [toolname] = 'mnuStampa'");
    EXPECT_EQ(u.GetStatoVoceMenu(Variant("L'utente"), Variant("Menu"), Variant("mnuStampa")), 0);
    EXPECT_TRUE(u.DeleteUtenteAutorizzazioni(Variant("L'utente")));
    EXPECT_EQ(count("SELECT count(*) FROM [Tabella Utenti Autorizzazioni]"), 0);

    cn->Execute("DROP TABLE [Tabella Utenti Autorizzazioni]");
    // A table dropped with a direct statement is still known to the catalog until this call, and
    // the probe that follows would go by the old picture.
    cn->InvalidateCatalog();
    EXPECT_FALSE(u.EsisteTabellaUtentiAutorizzazioni()) << "older databases lack the table";
    // Clearing the users works without the rights table. Once the users' table is gone too, the
    // same call returns false.
    EXPECT_TRUE(u.EliminaTuttiRecord());
    cn->Execute("DROP TABLE [Tabella Utenti]");
    cn->InvalidateCatalog();
    EXPECT_FALSE(u.EliminaTuttiRecord());
}

TEST_P(Servizi, DoublingApostrophesOfTheFourArguments) {
    clsUtenti u;
    Variant a("l'a"), b("''"), c(12), d(Variant::null());
    // The four arguments are changed in place and all come out as text: each apostrophe is
    // doubled, so two become four, the number 12 becomes "12" and Null becomes empty.
    u.RaddoppiaApiciCampiStringa(a, b, c, d);
    EXPECT_EQ(a, Variant("l''a"));
    EXPECT_EQ(b, Variant("''''"));
    EXPECT_EQ(c, Variant("12"));
    EXPECT_EQ(d, Variant(""));
}

// ---- ownership stamp ----

class Stamp : public Servizi {
protected:
    void SetUp() override {
        Servizi::SetUp();
        // Servizi's SetUp also returns early on a skip or failure, so the question has to be asked
        // again before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        cn->Execute("CREATE TABLE [Prova Marca] ([ID] INTEGER PRIMARY KEY, [Descrizione] " + text() +
                    ", [clientName] " + text() + ", [hWnd] INTEGER)");
        cn->InvalidateCatalog();
        // The rows start with Null in both stamp columns, as rows that nobody has opened yet.
        for (int i = 1; i <= 3; ++i)
            cn->Execute("INSERT INTO [Prova Marca] ([ID], [Descrizione]) VALUES (?, 'riga')", {Variant(i)});
    }
    // Opens a row for editing as the services do and stamps it.
    void apri(const QString& client, qint32 hwnd, int id = 1) {
        db::Recordset rs;
        rs.Open("SELECT * FROM [Prova Marca] WHERE [ID] = ?", cn, db::LockType::Optimistic, {Variant(id)});
        ASSERT_FALSE(rs.Eof());
        // There is no Update after this call, yet the tests find the stamp in the table: the
        // marking writes the row by itself.
        modRavoServer::MarcaRecordUtente(rs, Variant(client), hwnd);
        rs.Close();
    }
    // The save of a service: false, nothing written, when another window stamped the row.
    bool salva(const QString& client, qint32 hwnd, const QString& descr, bool noPrompt = false) {
        db::Recordset rs;
        rs.Open("SELECT * FROM [Prova Marca] WHERE [ID] = 1", cn, db::LockType::Optimistic);
        // noPrompt stands for the save made after the user agreed to overwrite: the stamp is not
        // compared, and the row takes the new values together with this window's stamp.
        if (!noPrompt && modRavoServer::RecordVariato(rs, Variant(client), hwnd)) return false;
        rs.Fields("Descrizione") = Variant(descr);
        modRavoServer::MarcaRecordUtente(rs, Variant(client), hwnd);
        rs.Update();
        rs.Close();
        return true;
    }
    QString descrizione() { return vb::AsText(cn->Scalar("SELECT [Descrizione] FROM [Prova Marca] WHERE [ID] = 1")); }
};

TEST_P(Stamp, OpeningStampsAtOnceAndTheOwnerSavesWithoutQuestion) {
    apri("PC-A", 100);
    EXPECT_EQ(cn->Scalar("SELECT [clientName] FROM [Prova Marca] WHERE [ID] = 1"), Variant("PC-A"));
    EXPECT_EQ(count("SELECT [hWnd] FROM [Prova Marca] WHERE [ID] = 1"), 100);
    EXPECT_TRUE(salva("PC-A", 100, "mia"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(descrizione(), "mia");
}

TEST_P(Stamp, AnotherWindowMakesTheSaveReportChanged) {
    apri("PC-A", 100);
    apri("PC-A", 200); // same workstation, another window
    // The first window's stamp was (PC-A, 100) and the row now holds (PC-A, 200). The name agrees
    // but the handle does not, and one difference is enough to refuse the save.
    EXPECT_FALSE(salva("PC-A", 100, "di A"));
    EXPECT_TRUE(ui.messages.empty()) << "reported, never asked";
    EXPECT_EQ(descrizione(), "riga") << "nothing written";
    // The refused save must not touch the stamp either, or the first window would pass as the
    // owner at its next attempt.
    EXPECT_EQ(count("SELECT [hWnd] FROM [Prova Marca] WHERE [ID] = 1"), 200);

    EXPECT_TRUE(salva("PC-A", 100, "di A", true));
    EXPECT_EQ(descrizione(), "di A");
    EXPECT_EQ(count("SELECT [hWnd] FROM [Prova Marca] WHERE [ID] = 1"), 100) << "the overwrite stamps the row with A's pair";

    apri("pc-a", 100); // the workstation name compares exactly
    // On the server kind the column itself ignores case, so this difference is only seen if the
    // names are compared in the program and not by the engine.
    EXPECT_FALSE(salva("PC-A", 100, "x"));
    EXPECT_TRUE(ui.messages.empty());

    // The one question the save routine asks, with no transaction open.
    ui.answer(vbNo);
    EXPECT_FALSE(modRavoServer::ConfermaSovrascrittura());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QString("Il record è stato variato da un altro utente/istanza.") + QChar(13) +
                                         "Si desidera proseguire sovrascrivendo le variazioni?");
    EXPECT_EQ(ui.messages[0].title, "Ravo Plus");
    EXPECT_EQ(ui.messages[0].style, vbYesNo + vbQuestion + vbDefaultButton1);
    // The refused saves above made no sound, so this one beep belongs to the question.
    EXPECT_EQ(ui.beeps, 1);
    ui.answer(vbYes);
    EXPECT_TRUE(modRavoServer::ConfermaSovrascrittura());
}

TEST_P(Stamp, NullStampsBelongToSomebodyElse) {
    db::Recordset rs;
    rs.Open("SELECT * FROM [Prova Marca] WHERE [ID] = 1", cn, db::LockType::Optimistic);
    // The handle asked for is 0 and a Null handle reads as 0, so it is the Null name, different
    // from "PC-A", that makes the row count as changed.
    EXPECT_TRUE(modRavoServer::RecordVariato(rs, Variant("PC-A"), 0));
    rs.Close();
    cn->Execute("UPDATE [Prova Marca] SET [clientName] = 'PC-A', [hWnd] = NULL WHERE [ID] = 1");
    rs.Open("SELECT * FROM [Prova Marca] WHERE [ID] = 1", cn, db::LockType::Optimistic);
    EXPECT_TRUE(modRavoServer::RecordVariato(rs, Variant("PC-A"), 7));
    EXPECT_FALSE(modRavoServer::RecordVariato(rs, Variant("PC-A"), 0)) << "a Null hWnd reads as 0";
    rs.Close();
}

TEST_P(Stamp, StampingEveryRowReturnsToTheFirst) {
    db::Recordset rs;
    rs.Open("SELECT * FROM [Prova Marca] ORDER BY [ID]", cn, db::LockType::Optimistic);
    modRavoServer::MarcaTuttiRecordUtente(rs, Variant("PC-B"), 5);
    // The caller goes on reading the recordset after the stamping, so it must be back on row 1 and
    // not past the end.
    EXPECT_EQ(vb::CLng(rs.Fields("ID").Value()), 1);
    rs.Close();
    EXPECT_EQ(count("SELECT count(*) FROM [Prova Marca] WHERE [clientName] = 'PC-B' AND [hWnd] = 5"), 3);
}

// Another workstation opening the rows: its stamp on every row.
RAVO_SECONDA_POSTAZIONE(MarcaProvaAltrove) {
    cn->Execute("UPDATE [Prova Marca] SET [clientName] = 'PC-B', [hWnd] = 9");
    return QStringLiteral("fatto");
}

// Rows another workstation stamped, or deleted, after this one read them: the
// opening still stamps every row left, and the other's save then reports it changed.
TEST_P(Stamp, StampsWrittenSinceTheReadAreTakenOver) {
    db::Recordset rs;
    // The recordset is filled before the other workstation writes, so the stamps it holds are old
    // by the time the marking runs.
    rs.Open("SELECT * FROM [Prova Marca] ORDER BY [ID]", cn, db::LockType::Optimistic);
    {
        test::SecondaPostazione altra(*this, "MarcaProvaAltrove");
        ASSERT_EQ(altra.Esito(), "fatto");
    }
    cn->Execute("DELETE FROM [Prova Marca] WHERE [ID] = 2");
    // Of the three rows read, 1 and 3 now carry another stamp and 2 no longer exists. The marking
    // has to write over the first two and pass by the third without an error.
    EXPECT_NO_THROW(modRavoServer::MarcaTuttiRecordUtente(rs, Variant("PC-A"), 100));
    rs.Close();
    EXPECT_EQ(count("SELECT count(*) FROM [Prova Marca] WHERE [clientName] = 'PC-A' AND [hWnd] = 100"), 2);
    // The deleted row must not come back because of the stamping.
    EXPECT_EQ(count("SELECT count(*) FROM [Prova Marca]"), 2);
    // The other workstation's stamp (PC-B, 9) has been replaced by (PC-A, 100), so its own save is
    // refused and the description stays as it was.
    EXPECT_FALSE(salva("PC-B", 9, "di B"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(descrizione(), "riga");
}

// ---- tables, lookup, unknown code, currency decimals ----

// A run's work tables go with a backend the server ended: the run that looks for its
// table, or reads it, is told the connection was lost, in Italian, never given an
// empty table, and so is every statement that names it and the run's own look-up;
// the run started over once told makes its tables and goes on.
TEST_P(Servizi, WorkTablesLostWithTheConnection) {
    if (!isPostgres()) GTEST_SKIP() << "server kind: the file kind's session is the program's own";
    const std::vector<modRavoServer::ColonnaTemporanea> colonne = {{"ClientName", schema::LogicalType::Text, 20},
                                                                   {"Importo", schema::LogicalType::Currency, 0}};
    const auto termina = [&] {
        db::ConnectionPtr altra = openAgain();
        // The process number is asked on cn, the session to be ended. The ending is then requested
        // from a second connection, which survives it.
        const Variant pid = cn->Scalar("SELECT pg_backend_pid()");
        altra->Scalar("SELECT pg_terminate_backend(?)", {pid});
        // The server ends a process some time after the request. Waiting until it has left
        // pg_stat_activity, for 5 seconds at most, keeps the next statement from still reaching
        // the old session.
        for (int i = 0; i < 250 && vb::CLng(altra->Scalar("SELECT count(*) FROM pg_stat_activity WHERE pid = ?", {pid})) > 0; ++i)
            QThread::msleep(20);
    };
    struct Passo {
        const char* nome;
        std::function<void()> f;
    };
    // Three ways in which a run can first meet the loss: looking for its table, reading it, or
    // emptying it for one client.
    const Passo passi[] = {
        {"cercata", [&] { modRavoServer::EsisteTemporanea(cn, "Elaborazione lavoro"); }},
        {"letta", [&] { count("SELECT count(*) FROM [Elaborazione lavoro] WHERE [ClientName] = 'PC1'"); }},
        {"svuotata per il client", [&] { modRavoServer::SvuotaTemporanea(cn, "Elaborazione lavoro", "PC1"); }},
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.nome);
        // The pass before leaves a table of the same name, so each one drops it and starts from a
        // new table with one row.
        modRavoServer::EliminaTemporanea(cn, "Elaborazione lavoro");
        modRavoServer::CreaTemporanea(cn, "Elaborazione lavoro", colonne);
        cn->Execute("INSERT INTO [Elaborazione lavoro] ([ClientName], [Importo]) VALUES ('PC1', 10)");
        termina();
        // It stays empty if the step throws nothing, and the check on the opening words of the
        // message then fails.
        QString testo;
        try {
            p.f();
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.Causa(), db::CausaErrore::ConnessionePersa);
            testo = e.Description();
        }
        EXPECT_TRUE(testo.startsWith(db::FraseCausa(db::CausaErrore::ConnessionePersa))) << testo.toStdString();
        // Told again at a statement that names it, and at the run's own look-up when a
        // statement told it before: never called simply missing.
        db::CausaErrore ancora = db::CausaErrore::Nessuna;
        // The connection may well be working again by now, but the table went with the old
        // session. A plain "no such table" error would hide the real cause from the run.
        try {
            count("SELECT count(*) FROM [Elaborazione lavoro]");
        } catch (const db::DbError& e) {
            ancora = e.Causa();
        }
        EXPECT_EQ(ancora, db::CausaErrore::ConnessionePersa);
        // The look-up reports the loss once. In the pass "cercata" the first step already used
        // that report, while in the other two it is still due, so only they expect it here.
        if (QLatin1String(p.nome) != QLatin1String("cercata")) {
            ancora = db::CausaErrore::Nessuna;
            try {
                modRavoServer::EsisteTemporanea(cn, "Elaborazione lavoro");
            } catch (const db::DbError& e) {
                ancora = e.Causa();
            }
            EXPECT_EQ(ancora, db::CausaErrore::ConnessionePersa);
        }
        // The run that starts again once told finds no table and makes it.
        EXPECT_FALSE(modRavoServer::EsisteTemporanea(cn, "Elaborazione lavoro"));
        modRavoServer::CreaTemporanea(cn, "Elaborazione lavoro", colonne);
        EXPECT_EQ(count("SELECT count(*) FROM [Elaborazione lavoro]"), 0);
    }
    // A run that drops and makes its table afresh is never stopped.
    cn->Execute("INSERT INTO [Elaborazione lavoro] ([ClientName], [Importo]) VALUES ('PC1', 10)");
    termina();
    // The loss is first met by the drop, which asks nothing about the old content, so there is
    // nothing to report and no exception is expected.
    modRavoServer::EliminaTemporanea(cn, "Elaborazione lavoro");
    modRavoServer::CreaTemporanea(cn, "Elaborazione lavoro", colonne);
    cn->Execute("INSERT INTO [Elaborazione lavoro] ([ClientName], [Importo]) VALUES ('PC1', 5)");
    // One row, the one written after the loss. The row with 10 went with the old session.
    EXPECT_EQ(count("SELECT count(*) FROM [Elaborazione lavoro]"), 1);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(Servizi, ProbeAndDropOfTables) {
    EXPECT_TRUE(modRavoServer::EsisteTabella(cn, "Riferimenti Standard"));
    // Table names are found whatever their case, on both kinds.
    EXPECT_TRUE(modRavoServer::EsisteTabella(cn, "riferimenti standard"));
    // On PostgreSQL a failed statement makes the whole transaction refuse what follows until a
    // rollback. The probes run inside one to show that a missing table raises no such error.
    cn->BeginTrans();
    EXPECT_FALSE(modRavoServer::EsisteTabella(cn, "Nessuna"));
    EXPECT_FALSE(modRavoServer::EsisteTabella(cn, "x\"; DROP TABLE [Tabella Utenti]; --"));
    // Dropping a table that does not exist returns false without a message, as the empty list
    // below confirms.
    EXPECT_FALSE(modRavoServer::EliminaTabella(cn, "Nessuna"));
    // The open transaction is still usable after the probes.
    cn->Execute("INSERT INTO [Riferimenti Standard] ([Nome riferimento]) VALUES ('dopo la sonda')");
    cn->CommitTrans();
    EXPECT_EQ(count("SELECT count(*) FROM [Riferimenti Standard] WHERE [Nome riferimento] = 'dopo la sonda'"), 1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(modRavoServer::EsisteTabella(cn, "Tabella Utenti"));

    if (isPostgres()) {
        // A drop that fails for another reason reports it and spoils no transaction.
        cn->Execute("CREATE TABLE [Base] ([A] INTEGER)");
        // The view depends on the table, so PostgreSQL refuses a plain DROP TABLE on it. This
        // gives a failure other than a missing table.
        cn->Execute("CREATE VIEW [Vista] AS SELECT [A] FROM [Base]");
        cn->InvalidateCatalog();
        cn->BeginTrans();
        EXPECT_FALSE(modRavoServer::EliminaTabella(cn, "Base"));
        // The insert works only if the failed drop was undone on its own, leaving the rest of the
        // transaction alive.
        cn->Execute("INSERT INTO [Base] ([A]) VALUES (1)");
        cn->CommitTrans();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, "RavoPlus");
        EXPECT_TRUE(ui.messages[0].prompt.startsWith(QString("Errore in fase di eliminazione della tabella Base") + QChar(13)));
        EXPECT_EQ(count("SELECT count(*) FROM [Base]"), 1);
        // Cleared so that the last check of the test concerns only the drop that succeeds.
        ui.messages.clear();
    }
    cn->Execute("CREATE TABLE [Elaborazione prova] ([A] INTEGER)");
    cn->InvalidateCatalog();
    EXPECT_TRUE(modRavoServer::EsisteTabella(cn, "Elaborazione prova"));
    EXPECT_TRUE(modRavoServer::EliminaTabella(cn, "Elaborazione prova"));
    // No InvalidateCatalog here: after a drop through EliminaTabella the probe already has to see
    // that the table is gone.
    EXPECT_FALSE(modRavoServer::EsisteTabella(cn, "Elaborazione prova"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(Servizi, LookupRunsTheQueryAndReportsErrors) {
    clsLookup l;
    l.cn = cn;
    cn->Execute("INSERT INTO [Riferimenti Standard] ([Nome riferimento], [Valore riferimento]) VALUES ('k', 'v')");
    db::Recordset t;
    EXPECT_TRUE(l.CaricaDati(t, Variant("SELECT * FROM [Riferimenti Standard] WHERE [Nome riferimento] = 'k'")));
    EXPECT_EQ(vb::AsText(t.Fields("Valore riferimento").Value()), "v");
    // False also means "no rows". The recordset is then open and at its end and no message was
    // shown, which is how this differs from a failed query.
    EXPECT_FALSE(l.CaricaDati(t, Variant("SELECT * FROM [Riferimenti Standard] WHERE 1 = 0")));
    EXPECT_TRUE(t.IsOpen());
    EXPECT_TRUE(t.Eof());
    EXPECT_TRUE(ui.messages.empty());
    // Loads a good row again, so that there is something in T for the failed query to leave
    // untouched.
    l.CaricaDati(t, Variant("SELECT * FROM [Riferimenti Standard] WHERE [Nome riferimento] = 'k'"));
    cn->BeginTrans();
    EXPECT_FALSE(l.CaricaDati(t, Variant("SELEZIONA niente")));
    // The bad statement ran inside this transaction, so the insert and the commit would fail on
    // PostgreSQL if its error had not been contained.
    cn->Execute("INSERT INTO [Riferimenti Standard] ([Nome riferimento]) VALUES ('dopo l''errore')");
    cn->CommitTrans();
    EXPECT_EQ(count("SELECT count(*) FROM [Riferimenti Standard] WHERE [Nome riferimento] = 'dopo l''errore'"), 1)
        << "a failed lookup leaves the caller's transaction usable";
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Errore in fase di esecuzione codice SQL");
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Codice errore: "));
    EXPECT_EQ(ui.beeps, 1);
    ASSERT_TRUE(t.IsOpen()) << "T keeps what it held";
    EXPECT_EQ(vb::AsText(t.Fields("Valore riferimento").Value()), "v");
}

TEST_P(Servizi, CurrencyDecimalsFromValute) {
    valuteConYen();
    // Stored as X'Y, since the doubled apostrophe is SQL's way of writing one. The look-up below
    // passes the code with a single one.
    cn->Execute("INSERT INTO [Valute] ([Codice Valuta], [Numero decimali valuta]) VALUES ('X''Y', NULL)");
    // The setting is global to the program and would carry over into other tests, so it is kept
    // here and put back at the end.
    const qint16 saved = modFWRavo::Decimali_importi;
    // Three differs from the 0 of the yen and from the 2 given for a Null column, so each result
    // shows which rule produced it.
    modFWRavo::Decimali_importi = 3;
    EXPECT_EQ(modRavoServer::GetDecimaliValuta(Variant("JPY")), 0);
    EXPECT_EQ(modRavoServer::GetDecimaliValuta(Variant("X'Y")), 2) << "a Null column gives 2";
    EXPECT_EQ(modRavoServer::GetDecimaliValuta(Variant("USD")), 3) << "no row: the amount decimals";
    // With no decimals 2.5 becomes "3": halves go up and not to the even neighbour, which would
    // give "2". In the same way 1234.5 becomes 1235 below.
    EXPECT_EQ(modComuniRavo::FormattaImporto(Variant(2.5), Variant("JPY")), "3");
    EXPECT_EQ(modComuniRavo::FormattaImporto(Variant(2.5), Variant("USD")), "2,500");
    EXPECT_EQ(modComuniRavo::FormattaImporto(Variant(2.5), Variant(" ")), "2,500") << "a blank code has no row";
    EXPECT_EQ(modComuniRavo::FormattaImporto(Variant(2.5), Variant(" "), Variant(7)), "3");
    EXPECT_EQ(modComuniRavo::ArrotondaImporto(Variant(1234.5), Variant("JPY")), Currency(1235));
    // Inside a transaction a currency is read once; the next transaction reads what
    // another workstation changed meanwhile.
    db::ConnectionPtr altra = openAgain();
    // Two passes with different values: a number kept from the first transaction would show as 1
    // in the second, where 4 is expected.
    for (const int decimali : {1, 4}) {
        SCOPED_TRACE(decimali);
        altra->Execute("UPDATE [Valute] SET [Numero decimali valuta] = ? WHERE [Codice Valuta] = 'JPY'", {Variant(decimali)});
        cn->BeginTrans();
        EXPECT_EQ(modRavoServer::GetDecimaliValuta(Variant("JPY"), cn), decimali);
        // Another currency is read in between, and JPY must still give its value afterwards.
        EXPECT_EQ(modRavoServer::GetDecimaliValuta(Variant("USD"), cn), 3);
        EXPECT_EQ(modRavoServer::GetDecimaliValuta(Variant("JPY"), cn), decimali);
        cn->CommitTrans();
    }
    altra->Close();
    modFWRavo::Decimali_importi = saved;
}

// A read kept for the transaction: read once in it (an announced one with the next
// statement that waits for an answer, no round trip of its own on the server kind),
// read again by the next transaction, by any read outside one, and after Dimentica.
TEST_P(Servizi, ReadsKeptForTheTransaction) {
    valuteConYen();
    const QString sql = "SELECT [Numero decimali valuta] FROM [Valute] WHERE [Codice Valuta] = ?";
    // The default of -1 cannot be confused with a stored number of decimals, so a row that was not
    // found is plain to see.
    const auto decimali = [&] { return letture::Valore(letture::Leggi(cn, sql, {Variant("JPY")}), 0, Variant(-1)).toLong(); };
    EXPECT_EQ(decimali(), 0);   // the table's layout known, as a program that has read it before
    db::ConnectionPtr altra = openAgain();
    for (const int n : {1, 4}) {
        SCOPED_TRACE(n);
        altra->Execute("UPDATE [Valute] SET [Numero decimali valuta] = ? WHERE [Codice Valuta] = 'JPY'", {Variant(n)});
        cn->BeginTrans();
        letture::Precarica(cn, sql, {Variant("JPY")});
        // The counter is taken after the announcement, so a round trip made for the announced read
        // would show in the difference.
        const quint64 giri = cn->GiriServer();
        EXPECT_EQ(cn->Scalar("SELECT count(*) FROM [Valute]").toLong(), 1);
        EXPECT_EQ(decimali(), n);
        if (isPostgres()) {
            // One trip covers the count and the announced read together; the value asked for just
            // after comes from what was kept.
            EXPECT_EQ(cn->GiriServer(), giri + 1) << "the announced read went with the count";
        }
        // Kept: the transaction's own write is not seen until it forgets.
        cn->Execute("UPDATE [Valute] SET [Numero decimali valuta] = 7 WHERE [Codice Valuta] = 'JPY'");
        EXPECT_EQ(decimali(), n);
        // Code that writes a row it has also read through the kept reads must call this, or it
        // goes on seeing the old value until the transaction ends.
        letture::Dimentica(cn);
        EXPECT_EQ(decimali(), 7);
        // Undoes the 7 and frees the row, which the other connection updates at the start of the
        // next pass.
        cn->RollbackTrans();
    }
    // Announced and never asked: the next transaction reads again.
    cn->BeginTrans();
    letture::Precarica(cn, sql, {Variant("JPY")});
    cn->CommitTrans();
    altra->Execute("UPDATE [Valute] SET [Numero decimali valuta] = 2 WHERE [Codice Valuta] = 'JPY'");
    cn->BeginTrans();
    // The read announced in the transaction before could have brought 4, the value at that time.
    // Getting 2 shows that nothing of it was carried over.
    EXPECT_EQ(decimali(), 2);
    cn->CommitTrans();
    // Outside a transaction every read is made.
    altra->Execute("UPDATE [Valute] SET [Numero decimali valuta] = 3 WHERE [Codice Valuta] = 'JPY'");
    EXPECT_EQ(decimali(), 3);
    // Starts as true, so that the false checked below can only have been written by the call.
    bool trovata = true;
    EXPECT_EQ(letture::Valore(letture::Leggi(cn, sql, {Variant("USD")}), 0, Variant(-1), &trovata).toLong(), -1);
    EXPECT_FALSE(trovata);
    altra->Close();
}

// Rows read before the transaction and checked by the server in its flight: under the
// shared lock, another workstation changing them waits for the COMMIT, so what was
// checked is what the COMMIT stands on; without it the change goes through between the
// check and the COMMIT.
TEST_P(Servizi, RowsCheckedUnderTheSharedLockHoldToTheCommit) {
    if (!isPostgres()) GTEST_SKIP() << "the file kind's transaction holds the write lock";
    valuteConYen();
    const QString sql = "SELECT [Numero decimali valuta] FROM [Valute] WHERE [Codice Valuta] = ?";
    db::ResultSet letta;
    // Read before a transaction is open: these are the rows that each pass later asks the server
    // to confirm.
    cn->Query(sql, {Variant("JPY")}, letta);
    ASSERT_EQ(letta.rows, 1u);
    db::ConnectionPtr altra = openAgain();
    // Both connections are driven by this one thread, so an update that waited for cn's commit
    // would wait for ever. The limit turns the wait into an error after 300 ms.
    altra->Execute("SET lock_timeout = '300ms'");
    // The first pass shows that the change does get through without the lock; the second differs
    // only in the lock, so the wait can be put down to it.
    for (const bool bloccata : {false, true}) {
        SCOPED_TRACE(bloccata ? "shared lock" : "no lock");
        cn->BeginTrans();
        ASSERT_TRUE(letture::VerificaRighe(cn, bloccata ? letture::ConBloccoCondiviso(cn, sql) : sql, {Variant("JPY")},
                                           letta, QStringLiteral("variata")));
        // The check goes with the next statement that waits for its answer, and passes.
        EXPECT_EQ(cn->Scalar("SELECT count(*) FROM [Valute]").toLong(), 1);
        bool attesa = false;
        try {
            altra->Execute("UPDATE [Valute] SET [Numero decimali valuta] = 5 WHERE [Codice Valuta] = 'JPY'");
        } catch (const db::DbError&) {
            attesa = true;
        }
        // An error from the other connection means that it had to wait. That is expected in the
        // locked pass and not in the free one.
        EXPECT_EQ(attesa, bloccata);
        cn->CommitTrans();
        // The commit has released the lock, so this goes through. It puts back the 0 that was read
        // at the start, without which the check of the second pass would find a changed row.
        altra->Execute("UPDATE [Valute] SET [Numero decimali valuta] = 0 WHERE [Codice Valuta] = 'JPY'");
    }
    altra->Close();
}

// Needs no database, so it is a plain test that runs once, with an interface of its own in place
// of the fixture's.
TEST(ServerUi, UnknownCodeAndControlColours) {
    ScriptedUserInterface ui;
    // The hourglass is set beforehand so that the test can see whether it is put back after the
    // message.
    modComuniRavo::MousePointerClessidra();
    bool cancel = false;
    // The caller passes its cancel flag by reference and the message sets it, so the field being
    // validated keeps the focus decision with the caller.
    modRavoServer::MsgCodiceInesistente(cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Codice inesistente.");
    EXPECT_EQ(ui.messages[0].title, "Ravo7Server");
    EXPECT_EQ(ui.messages[0].style, vbExclamation);
    EXPECT_TRUE(ui.hourglass) << "the pointer comes back as it was";
    modRavoServer::MsgCodiceInesistente(cancel, "Codici IVA");
    EXPECT_EQ(ui.messages[1].title, "Codici IVA");
    modComuniRavo::MousePointerDefault();

    // A control that only records what is done to it. Enabled is a Variant so that a value that is
    // neither True nor False can be tried, and the selection starts at -1 to tell "never set" from
    // position 0.
    struct Fake : modRavoServer::Controllo {
        Variant enabled = Variant(false);
        quint32 color = 0;
        QString txt = "  abc ";
        int selStart = -1, selLength = -1;
        Variant Enabled() const override { return enabled; }
        void setEnabled(bool on) override { enabled = Variant(on); }
        void setBackColor(quint32 c) override { color = c; }
        QString Text() const override { return txt; }
        void setText(const QString& t) override { txt = t; }
        void setSelStart(int s) override { selStart = s; }
        void setSelLength(int l) override { selLength = l; }
    };
    Fake c;
    // Enables the control, colours it, trims its text and selects it all. The length is that of
    // the trimmed text: "  abc " becomes "abc", so 3 and not 6.
    modRavoServer::EvidenziaControllo(c);
    EXPECT_EQ(c.enabled, Variant(true));
    EXPECT_EQ(c.color, 0x0000FFFFu);
    EXPECT_EQ(c.txt, "abc");
    EXPECT_EQ(c.selStart, 0);
    EXPECT_EQ(c.selLength, 3);
    c.enabled = Variant(false);
    c.txt = " x ";
    // The colour follows the enabled state, which is left as it is: one colour for a disabled
    // control, another for an enabled one. The text is trimmed here too.
    modRavoServer::RipristinaColoreControllo(c);
    EXPECT_EQ(c.color, 0x8000000Fu);
    EXPECT_EQ(c.txt, "x");
    c.enabled = Variant(true);
    modRavoServer::RipristinaColoreControllo(c);
    EXPECT_EQ(c.color, 0x00FFFFFFu);
    c.enabled = Variant("?");
    c.color = 1;
    modRavoServer::RipristinaColoreControllo(c);
    EXPECT_EQ(c.color, 1u) << "neither True nor False: nothing";
    Fake empty;
    empty.txt = "   ";
    // Only the text is handled here: unlike EvidenziaControllo, the call leaves a disabled control
    // disabled, and a text of spaces alone gets no selection.
    modRavoServer::EvidenziaTesto(empty);
    EXPECT_EQ(empty.enabled, Variant(false));
    EXPECT_EQ(empty.selStart, -1) << "nothing to select";

    // A window of fixed size on a screen of fixed size, which records where it is put.
    struct Form : modRavoServer::Finestra {
        int left = 0, top = 0;
        int Width() const override { return 6000; }
        int Height() const override { return 3000; }
        void setLeft(int l) override { left = l; }
        void setTop(int t) override { top = t; }
        int ScreenWidth() const override { return 15360; }
        int ScreenHeight() const override { return 11520; }
    };
    Form f;
    modRavoServer::CentraForm(f);
    // Half of the space left over: (15360 - 6000) / 2 = 4680 from the left and (11520 - 3000) / 2
    // = 4260 from the top.
    EXPECT_EQ(f.left, 4680);
    EXPECT_EQ(f.top, 4260);
}

// Tests written with TEST_P run only for a fixture that is instantiated. Stamp needs its own line,
// because deriving from Servizi does not bring it into the parent's suite.
RAVO_BOTH_KINDS(Servizi);
RAVO_BOTH_KINDS(Stamp);

} // namespace
