// Compaction, integrity check and the password members of the file maintenance.
#include "FileImmutabile.h"
#include "FileDiProva.h"
#include "clsMurvex.h"
#include "modMurvex.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/sqlite/FilePassword.h"
#include "ui/ScriptedUserInterface.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ravo;
using ravo::test::contenuto;

namespace {

// Runs the password, copy, compaction, restore and integrity-check calls against a real SQLite
// file made anew for each test. SetUp leaves that file unprotected with 3000 rows, so a test that
// needs a password sets one first and goes on from there. Results are checked by reopening the
// file, counting rows or comparing bytes. Failures of the clsMurvex members mostly arrive as
// messages in the scripted user interface, while the murvex functions and the repair answer
// through return values and out parameters. The steps within a test build on each other, so their
// order matters.
class MurvexTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("DITTA.MDB"));
        db::ConnectionPtr cn = db::Connection::CreateFile(file);
        cn->Execute(QStringLiteral("CREATE TABLE righe (id INTEGER PRIMARY KEY, testo TEXT)"));
        cn->Execute(QStringLiteral("CREATE INDEX righe_testo ON righe (testo)"));
        // One transaction for all the inserts: outside it SQLite would commit each of the 3000 on
        // its own.
        cn->BeginTrans();
        // On the empty table SQLite numbers the ids 1 to 3000 while the texts run 0 to 2999, so a
        // later "id > 100" leaves exactly 100 rows. The last text is 26 characters repeated four
        // times, 104 in all, and the index stores it again, which gives compaction pages to free.
        for (int i = 0; i < 3000; ++i)
            cn->Execute(QStringLiteral("INSERT INTO righe (testo) VALUES (?)"),
                        {Variant(QStringLiteral("riga di prova numero %1 ").arg(i).repeated(4))});
        cn->CommitTrans();
        cn->Close();
    }

    // Opens through the connection layer and not through murvex, so a check made with it does not
    // rest on the members under test. Only a DbError counts as a refusal; another exception fails
    // the test.
    bool apre(const QString& path, const QString& pwd) {
        try {
            db::Connection::OpenFile(path, pwd)->Close();
            return true;
        } catch (const db::DbError&) {
            return false;
        }
    }


    // Declared first and so destroyed last, after the other members are gone.
    QTemporaryDir dir;
    QString file;
    // Never handed to murvex, yet its messages arrive here. A test that builds another
    // ScriptedUserInterface gets them there while that one lives.
    ScriptedUserInterface ui;
    clsMurvex murvex;
};

TEST_F(MurvexTest, PasswordSetChangedAndRemovedInPlace) {
    struct Passo {
        const char* vecchia;
        const char* nuova;
        bool protetto;       // PresentePasswordInDB afterwards
        const char* apreCon; // a password that opens it afterwards
        const char* nonApre; // one that does not (nullptr: none refused)
    };
    // The steps run on one file, so each old password must be the new one of the step before:
    // empty, then "Segreta 1", then "altra", then empty again.
    const Passo passi[] = {
        {"", "", false, "", nullptr},                // both empty: nothing to do
        {"", "Segreta 1", true, "Segreta 1", ""},    // protects
        {"Segreta 1", "altra", true, "altra", "Segreta 1"}, // changes
        {"altra", "", false, "", nullptr},           // removes
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(std::string(p.vecchia) + " -> " + p.nuova);
        EXPECT_TRUE(murvex.ImpostaPasswordDB(file, QString::fromUtf8(p.vecchia), QString::fromUtf8(p.nuova)));
        EXPECT_EQ(murvex.PresentePasswordInDB(file), p.protetto);
        EXPECT_TRUE(murvex.VerificaPasswordDB(file, QString::fromUtf8(p.apreCon)));
        if (p.nonApre) {
            EXPECT_FALSE(murvex.VerificaPasswordDB(file, QString::fromUtf8(p.nonApre)));
        }
        // Nothing clears the messages in this loop, so this also holds that VerificaPasswordDB
        // refuses a wrong password by its result alone, with no message.
        EXPECT_TRUE(ui.messages.empty());
    }
    // The rows are all still there.
    EXPECT_EQ(db::Connection::OpenFile(file)->Scalar(QStringLiteral("SELECT count(*) FROM righe")).toLong(), 3000);
}

TEST_F(MurvexTest, PasswordFailuresAreReportedAndChangeNothing) {
    ASSERT_TRUE(murvex.ImpostaPasswordDB(file, QString(), QStringLiteral("giusta")));

    // A wrong old password: reported, the file keeps its password.
    EXPECT_FALSE(murvex.ImpostaPasswordDB(file, QStringLiteral("sbagliata"), QStringLiteral("nuova")));
    // An ASSERT, because the lines below index messages[0] and must not run on an empty list.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Funzione ImpostaPasswordDB"));
    // The space after the number keeps 3031 from matching a longer one; the text that follows is
    // left free.
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Errore non gestito.\r3031 ")));
    EXPECT_EQ(ui.messages[0].style, int(vbExclamation));
    EXPECT_TRUE(apre(file, QStringLiteral("giusta")));
    EXPECT_FALSE(apre(file, QStringLiteral("nuova")));

    // A file another program is writing: reported, nothing changed.
    db::ConnectionPtr altro = db::Connection::OpenFile(file, QStringLiteral("giusta"));
    altro->BeginTrans();
    // The uncommitted DELETE holds SQLite's write lock, so the password change below meets a busy
    // file although its old password is right.
    altro->Execute(QStringLiteral("DELETE FROM righe WHERE id = 1"));
    ui.messages.clear();
    EXPECT_FALSE(murvex.ImpostaPasswordDB(file, QStringLiteral("giusta"), QStringLiteral("nuova")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Errore non gestito.\r70 ")));
    // Gives back row 1 and the lock before the file is opened again with the old password.
    altro->RollbackTrans();
    altro->Close();
    EXPECT_TRUE(apre(file, QStringLiteral("giusta")));

    // A missing file: PresentePasswordInDB says False, VerificaPasswordDB True,
    // each after its own message.
    const QString manca = dir.filePath(QStringLiteral("MANCA.MDB"));
    ui.messages.clear();
    EXPECT_FALSE(murvex.PresentePasswordInDB(manca));
    EXPECT_TRUE(murvex.VerificaPasswordDB(manca, QStringLiteral("x")));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Funzione PresentePasswordInDB"));
    EXPECT_EQ(ui.messages[1].title, QStringLiteral("Funzione VerificaPasswordDB"));
    EXPECT_TRUE(ui.messages[1].prompt.startsWith(QStringLiteral("Errore non gestito.\r3024 ")));
    // Opening a path with SQLite can create the file, so this checks that asking about a missing
    // one left nothing behind.
    EXPECT_FALSE(QFileInfo::exists(manca));

    // A file that is no database is reported and left byte for byte as it was.
    const QString testo = dir.filePath(QStringLiteral("NOTE.MDB"));
    ASSERT_TRUE(test::scriviNonArchivio(testo));
    const QByteArray prima = contenuto(testo);
    ui.messages.clear();
    EXPECT_FALSE(murvex.PresentePasswordInDB(testo));
    EXPECT_FALSE(murvex.ImpostaPasswordDB(testo, QString(), QStringLiteral("x")));
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(contenuto(testo), prima);
}

// A file the system will not let the program write (as a full disk does) is named by
// its cause, first and in Italian, never as an unhandled error; the file stays as it was.
TEST_F(MurvexTest, PasswordOnAFileThatCannotBeWrittenNamesTheCause) {
    // The password has to be set before the flag, since setting it writes the file.
    ASSERT_TRUE(murvex.ImpostaPasswordDB(file, QString(), QStringLiteral("giusta")));
    if (!test::Immutabile(file, true)) GTEST_SKIP() << "the immutable flag cannot be set here";
    ui.messages.clear();
    const bool cambiata = murvex.ImpostaPasswordDB(file, QStringLiteral("giusta"), QStringLiteral("nuova"));
    // Cleared before any check: a failed ASSERT leaves the test at once, and a file still
    // immutable could not be removed with the temporary folder.
    test::Immutabile(file, false);
    EXPECT_FALSE(cambiata);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The cause must open the message, with any detail after it in brackets. The expected phrase
    // comes from FraseCausa, so rewording it there does not break this test.
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(db::FraseCausa(db::CausaErrore::SolaLettura) + QStringLiteral(" (")))
        << ui.messages[0].prompt.toStdString();
    EXPECT_TRUE(apre(file, QStringLiteral("giusta")));
}

// A copy into a folder that cannot take it says why, naming the folder; nothing is left there.
TEST_F(MurvexTest, CopyIntoAFolderThatCannotBeWrittenNamesTheCause) {
    const QString cartella = dir.filePath(QStringLiteral("COPIE"));
    ASSERT_TRUE(QDir().mkpath(cartella));
    if (!test::Immutabile(cartella, true)) GTEST_SKIP() << "the immutable flag cannot be set here";
    QString errore;
    const bool copiato = murvex::CopiaArchivio(file, QString(), cartella + QStringLiteral("/COPIA.MDB"), false, &errore);
    test::Immutabile(cartella, false);
    EXPECT_FALSE(copiato);
    EXPECT_EQ(errore, QStringLiteral("Impossibile copiare l'archivio nella cartella ") + cartella +
                          QStringLiteral(": accesso negato, il file o la cartella è di sola lettura o mancano i permessi."));
    // Hidden files are listed too, so a half-written work file with a dotted name would also be
    // found.
    EXPECT_TRUE(QDir(cartella).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(MurvexTest, PasswordPromptLoop) {
    ASSERT_TRUE(murvex.ImpostaPasswordDB(file, QString(), QStringLiteral("giusta")));
    struct Caso {
        const char* nome;
        std::vector<std::pair<PasswordPromptAnswer::Kind, const char*>> risposte;
        bool esito;
        const char* password;
        size_t nonValide; // "Password non valida." messages
    };
    using K = PasswordPromptAnswer;
    // Each case lists the answers in the order the prompt is shown. In the last one "sbagliata" is
    // refused, the close box submits it again and it is refused again, then "giusta" opens: three
    // showings, two messages.
    const Caso casi[] = {
        {"wrong then right", {{K::Ok, "sbagliata"}, {K::Ok, "giusta"}}, true, "giusta", 1},
        {"cancel at once", {{K::Annulla, ""}}, false, "", 0},
        // The close box sets nothing: the first showing's empty text counts as typed.
        {"close box first", {{K::Chiuso, ""}, {K::Annulla, ""}}, false, "", 1},
        // After a wrong try the close box confirms that same text again.
        {"close box after a wrong try", {{K::Ok, "sbagliata"}, {K::Chiuso, ""}, {K::Ok, "giusta"}}, true, "giusta", 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A new script for each case, so answers left over or messages from one case cannot reach
        // the next.
        ScriptedUserInterface script;
        for (const auto& [k, t] : c.risposte) script.answerPassword(k, QString::fromUtf8(t));
        // A value no case expects back, which shows that the argument is overwritten even on
        // cancel, where it must come back empty.
        QString pwd = QStringLiteral("valore del chiamante");
        EXPECT_EQ(murvex.RichiediPasswordDB(file, pwd), c.esito);
        EXPECT_EQ(pwd, QString::fromUtf8(c.password));
        // As many showings as answers: the loop neither stops early nor asks once more.
        EXPECT_EQ(script.passwordPrompts.size(), c.risposte.size());
        size_t nonValide = 0;
        for (const auto& m : script.messages) {
            EXPECT_EQ(m.prompt, QStringLiteral("Password non valida."));
            EXPECT_EQ(m.title, QStringLiteral("Password richiesta"));
            ++nonValide;
        }
        EXPECT_EQ(nonValide, c.nonValide);
        ASSERT_FALSE(script.passwordPrompts.empty());
        EXPECT_EQ(script.passwordPrompts[0].caption, QStringLiteral("Password richiesta"));
        EXPECT_EQ(script.passwordPrompts[0].prompt, QStringLiteral("Immettere la password del database:"));
        EXPECT_EQ(script.passwordPrompts[0].fileName, QStringLiteral("DITTA.MDB"));
    }
}

TEST_F(MurvexTest, CompactionWritesASmallerCopyWithTheSamePassword) {
    ASSERT_TRUE(murvex.ImpostaPasswordDB(file, QString(), QStringLiteral("giusta")));
    {
        db::ConnectionPtr cn = db::Connection::OpenFile(file, QStringLiteral("giusta"));
        // SQLite keeps the pages of deleted rows inside the file, so the source stays large with
        // 100 rows left and the rebuilt copy can be smaller.
        cn->Execute(QStringLiteral("DELETE FROM righe WHERE id > 100"));
        cn->Close();
    }
    const QString dst = dir.filePath(QStringLiteral("TEMP.MDB"));

    // Tried before the good compaction, since the destination must not exist yet for the next line
    // to mean anything.
    EXPECT_FALSE(murvex.CompattaDatabaseJet(file, dst, QStringLiteral("sbagliata")));
    EXPECT_FALSE(QFileInfo::exists(dst));

    ASSERT_TRUE(murvex.CompattaDatabaseJet(file, dst, QStringLiteral("giusta")));
    EXPECT_LT(QFileInfo(dst).size(), QFileInfo(file).size());
    // Masked to the two bits and compared with none: neither the group nor others may read the
    // copy.
    EXPECT_EQ(QFileInfo(dst).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    EXPECT_FALSE(apre(dst, QString()));
    db::ConnectionPtr copia = db::Connection::OpenFile(dst, QStringLiteral("giusta"));
    EXPECT_EQ(copia->Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(copia->Scalar(QStringLiteral("SELECT count(*) FROM righe")).toLong(), 100);
    copia->Close();
    // A protected file is not opened without its password, and the repair says so.
    QStringList trovato;
    EXPECT_FALSE(murvex.RiparaDatabaseJet(dst, QString(), &trovato));
    EXPECT_EQ(trovato, QStringList{QStringLiteral("ricostruzione non riuscita: la password data non è quella dell'archivio")});
    // Covers the whole test so far: the compaction refused for its password and the failed repair
    // both stay silent.
    EXPECT_TRUE(ui.messages.empty());

    // An existing destination is never written over.
    const QByteArray prima = contenuto(dst);
    EXPECT_FALSE(murvex.CompattaDatabaseJet(file, dst, QStringLiteral("giusta")));
    EXPECT_EQ(contenuto(dst), prima);
}

// The restore puts the copy in the company file's place whole: the copy's rows, the
// company's write-ahead-log mode and permissions, no work file left beside it; a
// copy the password does not open changes nothing.
TEST_F(MurvexTest, RestoreReplacesTheFileWhole) {
    ASSERT_TRUE(murvex.ImpostaPasswordDB(file, QString(), QStringLiteral("giusta")));
    const QString copia = dir.filePath(QStringLiteral("COPIA.MDB"));
    // Taken before the rows are deleted, so the count tells the files apart: 3000 in the copy, 10
    // in the company file.
    ASSERT_TRUE(murvex::CopiaArchivio(file, QStringLiteral("giusta"), copia));
    {
        db::ConnectionPtr cn = db::Connection::OpenFile(file, QStringLiteral("giusta"));
        cn->Execute(QStringLiteral("DELETE FROM righe WHERE id > 10"));
        cn->Close();
    }
    // Qt reports the owner's rights under both the Owner and the User flags when the owner is the
    // one running, so both are needed for the exact comparison below.
    const auto permessi = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                          QFileDevice::WriteGroup | QFileDevice::ReadUser | QFileDevice::WriteUser;
    ASSERT_TRUE(QFile::setPermissions(file, permessi));

    EXPECT_EQ(murvex::RipristinaArchivio(copia, QStringLiteral("sbagliata"), file), murvex::EsitoRipristino::Fallito);
    EXPECT_EQ(db::Connection::OpenFile(file, QStringLiteral("giusta"))->Scalar(QStringLiteral("SELECT count(*) FROM righe")).toLong(), 10);

    ASSERT_EQ(murvex::RipristinaArchivio(copia, QStringLiteral("giusta"), file), murvex::EsitoRipristino::Riuscito);
    // Bytes 18 and 19 of an SQLite header are the write and read versions, 2 meaning write-ahead
    // log. They are read raw before the test reopens the file, so no later opening can account for
    // the mode.
    const QByteArray testata = contenuto(file).left(20);
    ASSERT_EQ(testata.size(), 20);
    EXPECT_EQ(int(testata[18]), 2) << "write-ahead-log mode in the header";
    EXPECT_EQ(int(testata[19]), 2);
    EXPECT_EQ(QFileInfo(file).permissions(), permessi);
    // The patterns catch DITTA.MDB-wal, DITTA.MDB-shm and dotted work files but not COPIA.MDB.
    // This must come before the next opening, which may create the log files itself.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("DITTA*"), QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("DITTA.MDB")});
    db::ConnectionPtr cn = db::Connection::OpenFile(file, QStringLiteral("giusta"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM righe")).toLong(), 3000);
    cn->Close();
}

TEST_F(MurvexTest, RepairChecksAnUnprotectedFile) {
    EXPECT_TRUE(murvex.RiparaDatabaseJet(file));
    EXPECT_FALSE(murvex.RiparaDatabaseJet(dir.filePath(QStringLiteral("MANCA.MDB"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("MANCA.MDB"))));
}

} // namespace
