// The duplication of a file company and the backup copies of the open one: the
// copies are taken while the company is open (committed pages still in its log
// must be in them), a restore never replaces a file another program holds, and the
// stored commands start a program with its arguments, never a shell.
#include "DbTest.h"
#include "client/administration/frmCopie.h"
#include "client/administration/frmDuplicazioneAzienda.h"
#include "client/administration/frmGestioneAziende.h"
#include "core/FileTesto.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "core/SegretiAzienda.h"
#include "core/clsDB.h"
#include "core/clsRiferimentiStandard.h"
#include "db/Connection.h"
#include "db/sqlite/FilePassword.h"
#include "jetmaint/clsMurvex.h"
#include "jetmaint/modMurvex.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
namespace mrc = ravo::client::modRavoClient;
namespace mcr = ravo::client::modComuniRavo;

namespace {

// Each test gets its own home folder with a prototype, a password-protected company DIM and a live
// connection to it. Opening a company and starting commands go through hooks that leave a trace in
// aperture and comandi, so a test can tell what the windows set in motion.
class Copie : public ::testing::Test {
protected:
    QTemporaryDir home;
    ScriptedUserInterface ui;
    // archivi is the folder of the company files, archivio the full path of DIM's file inside it.
    QString archivi, archivio;
    // What the opening hooks were asked to do, in order: "jet" with the file name, "server" or
    // "termina". Empty means that no company was opened and the program was not asked to end.
    QStringList aperture;
    // Program and arguments of the external commands, recorded instead of started.
    std::vector<std::pair<QString, QStringList>> comandi;

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // Must come before the first call that works out a path: the files the tests look for,
        // such as those in D_AZI and COPIE_IN, are expected under this folder.
        qputenv("RAVO_HOME", home.path().toUtf8());
        // The active company lives in globals shared by all the tests of the process, so they are
        // cleared at both ends.
        mrc::AzzeraValoriAzienda();
        const QString prototipo = home.filePath(QStringLiteral("Ravo.mdb"));
        ASSERT_TRUE(QFile::copy(ravo::test::PrototipoDiProva(), prototipo));
        // QFile::copy carries the permissions over. A read-only prototype would give a home whose
        // archives could not be written.
        QFile::setPermissions(prototipo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        archivi = home.filePath(QStringLiteral("ARCHIVI"));
        QDir().mkpath(archivi);
        QDir().mkpath(home.filePath(QStringLiteral("D_AZI")));
        // Needs the prototype and the ARCHIVI folder prepared above, since the company file is a
        // copy of the one placed in the other.
        archivio = database(QStringLiteral("DIM"), QStringLiteral("pw"));
        parametri(QStringLiteral("DIM"), QStringLiteral("pw"));
        // The globals are set by hand to what an opened company would have, and must agree with
        // the parameters saved for DIM and with the file's password.
        mrc::CodiceAziendaAttiva = QStringLiteral("DIM");
        mrc::ArchivioAzienda = archivio;
        mrc::PasswordDatabase = QStringLiteral("pw");
        mrc::TipoDatabase = QStringLiteral("0");
        mrc::objDB = std::make_shared<clsDB>();
        // This connection stays open through the test. The copies and restores have to work around
        // it, as they do in the running program.
        ASSERT_TRUE(mrc::objDB->ConnettiDatabaseJet(Variant(archivio), Variant(QStringLiteral("pw")), true));
        // The hooks are filled by position, so their order here must follow the members of the
        // structure.
        frmGestioneAziende::aperture = {
            [] {
                return mcr::ParametriAziendaAttiva(mrc::CodiceAziendaAttiva, mrc::PathArchiviComuni, mrc::ArchivioAzienda,
                                                   mrc::PathArchiviAzienda, mrc::NodoID, mrc::TipoDatabase,
                                                   mrc::UserDatabase, mrc::PasswordDatabase, mrc::NomeServer,
                                                   mrc::NomeDatabase);
            },
            // As the program's opening: the version check, then the connection.
            [this](QWidget*) {
                // Noted before the attempt, so an opening that then fails is listed too.
                aperture << QStringLiteral("jet ") + QFileInfo(mrc::ArchivioAzienda).fileName();
                clsMurvex m;
                // Runs before the connection and may bring an older archive up to the prototype,
                // asking first. The restore test relies on this with its third answer.
                m.VerificaVersioneArchivi({}, home.filePath(QStringLiteral("Ravo.mdb")), mrc::ArchivioAzienda,
                                          mrc::PasswordDatabase);
                return mrc::objDB->ConnettiDatabaseJet(Variant(mrc::ArchivioAzienda), Variant(mrc::PasswordDatabase), true);
            },
            [this] {
                aperture << QStringLiteral("server");
                return true;
            },
            [this] { aperture << QStringLiteral("termina"); },
            [] { return false; },
        };
        frmCopie::AvviaComando = [this](const QString& programma, const QStringList& argomenti) {
            // Returning true makes the window believe the program has started.
            comandi.push_back({programma, argomenti});
            return true;
        };
    }
    void TearDown() override {
        // Disconnected before the temporary folder, a member of the fixture, is deleted with the
        // files in it.
        if (mrc::objDB) mrc::objDB->DisconnettiDatabase();
        mrc::objDB.reset();
        mrc::AzzeraValoriAzienda();
        // The hooks are static and some capture this fixture, so they must not outlive it.
        frmGestioneAziende::aperture = {};
        frmCopie::AvviaComando = nullptr;
        SegretiAzienda::ImpostaFileChiave(QString());
    }
    // Makes the file of a company, for example DIMARCHI.MDB for DIM, and returns its path. It does
    // not write the parameters, so a test can create a file that belongs to no registered company.
    QString database(const QString& codice, const QString& password) {
        const QString f = archivi + QLatin1Char('/') + codice + QStringLiteral("ARCHI.MDB");
        EXPECT_TRUE(QFile::copy(home.filePath(QStringLiteral("Ravo.mdb")), f));
        QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The password is set on a file no connection has open yet. An empty one leaves the file
        // as copied.
        if (!password.isEmpty()) db::SetFilePassword(f, QString(), password);
        return f;
    }
    // Registers a company by saving its parameters only. No archive is created, which lets a test
    // have a company whose file is missing.
    void parametri(const QString& codice, const QString& password, const QString& tipo = QStringLiteral("0")) {
        mcr::SalvaParametriAzienda(Variant(codice), Variant(QStringLiteral("/comuni")), Variant(archivi),
                                   Variant(QStringLiteral("NODO")), Variant(tipo), Variant(QStringLiteral("Admin")),
                                   Variant(password), Variant(QStringLiteral("srv")), Variant(QStringLiteral("ravo_db")));
    }
    db::ConnectionPtr cn() const { return mrc::ConnessioneAziendaAttiva(); }
    // Committed rows that stay in the log of the open company connection.
    void righeNelLog(int n) {
        // Can be called repeatedly: the table is made once and later calls add rows to it, so 25
        // and then 5 give 30.
        cn()->Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS [Prova] ([x] INTEGER)"));
        for (int i = 0; i < n; ++i) cn()->Execute(QStringLiteral("INSERT INTO [Prova] VALUES (?)"), {Variant(i)});
    }
    // Counts through a connection of its own, closed before returning. One left open would hold
    // the archive, and a restore refuses a file that is in use.
    static long conta(const QString& file, const QString& password, const QString& sql) {
        const db::ConnectionPtr c = db::Connection::OpenFile(file, password);
        const long n = vb::CLng(c->Scalar(sql));
        c->Close();
        return n;
    }
    // Joins title and prompt with a bar, so one comparison covers both.
    QStringList messaggi() const {
        QStringList out;
        for (const auto& m : ui.messages) out << m.title + QStringLiteral(" | ") + m.prompt;
        return out;
    }
    // Stores a value among the standard references of the open company, where frmCopie finds its
    // two commands.
    void comando(const QString& nome, const QString& valore) {
        clsRiferimentiStandard r;
        r.cn = cn();
        ASSERT_TRUE(r.SetRiferimentoStandard(Variant(nome), Variant(valore)));
    }
};

TEST_F(Copie, DialogoDelNuovoCodice) {
    // The three refusals: the source's own code in lower case, a code of blanks only, which counts
    // as missing, and one of two characters.
    struct Caso {
        const char* codice;
        QString messaggio;
    } casi[] = {
        {"dim", QStringLiteral("Duplicazione azienda | Indicare un codice azienda diverso dal codice azienda da duplicare.")},
        {"  ", QStringLiteral("Duplicazione azienda - Campo obbligatorio | Indicare il codice azienda di tre caratteri (di "
                              "solito i tre caratteri iniziali della denominazione o ragione sociale dell'azienda).")},
        {"AB", QStringLiteral("Duplicazione azienda | Il codice azienda deve essere composto di 3 caratteri.")},
    };
    frmDuplicazioneAzienda d;
    // Set directly, as the window that opens this dialog is not part of the test.
    d.txtCodAzienda->setText(QStringLiteral("DIM"));
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice);
        ui.messages.clear();
        d.txtCodNuovaAzienda->setText(QString::fromLatin1(k.codice));
        d.Elabora();
        EXPECT_EQ(messaggi(), QStringList{k.messaggio});
        EXPECT_FALSE(d.premutoOk);
    }
    ui.messages.clear();
    // Five characters with the blanks. They are trimmed before the length is checked, and the
    // result is turned to upper case: " cop " gives "COP".
    d.txtCodNuovaAzienda->setText(QStringLiteral(" cop "));
    ui.answer(vbNo);
    d.Elabora();
    // The code is valid, but without the confirmation the caller must not take the dialog as
    // accepted.
    EXPECT_FALSE(d.premutoOk);
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Duplicazione azienda | Confermi i dati di creazione?")});
    ui.answer(vbYes);
    d.Elabora();
    EXPECT_TRUE(d.premutoOk);
    EXPECT_EQ(d.CodiceNuovaAzienda, QStringLiteral("COP"));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(d.grab().save(QDir::temp().filePath(QStringLiteral("frmDuplicazioneAzienda.png"))));
}

TEST_F(Copie, DuplicazioneRifiutata) {
    // A file without parameters: the code is free, yet the archive to be created is already there.
    database(QStringLiteral("OCC"), QString());
    // Parameters without a file, so this company can be selected but there is nothing to copy.
    parametri(QStringLiteral("SRV"), QString(), QStringLiteral("1"));
    // Only the parameters matter here: a code counts as taken even when it has no archive.
    parametri(QStringLiteral("GIA"), QString());
    struct Caso {
        const char* sorgente;
        const char* nuovo;
        QString messaggio;
    } casi[] = {
        {"", "NUO", QStringLiteral("Selezionare l'azienda da duplicare.")},
        {"DIM", "GIA", QStringLiteral("Azienda GIA già codificata, impossibile continuare.")},
        {"SRV", "NUO", QStringLiteral("File di archivio ") + archivi + QStringLiteral("/SRVARCHI.MDB non trovato, impossibile continuare.")},
        {"DIM", "OCC", QStringLiteral("Il file di archivio ") + archivi + QStringLiteral("/OCCARCHI.MDB è già esistente, impossibile continuare.")},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nuovo);
        // Built anew for each case, after the parameters are saved, so the grid lists all the
        // companies.
        frmGestioneAziende w;
        // Row 0 holds the headings, so the search starts at 1. The code is in column 0.
        for (int r = 1; r < w.grdAziende->Rows(); ++r)
            if (w.grdAziende->TextMatrix(r, 0) == QLatin1String(k.sorgente)) w.grdAziende->Select(r, 0, r, 1);
        // The grid may start with a row selected, so the case without a source has to clear the
        // selection.
        if (!*k.sorgente) w.grdAziende->clearSelection();
        // Takes the place of the dialog and gives the new code at once. What the dialog itself
        // would refuse is covered by the test above.
        frmGestioneAziende::ChiediCodiceDuplicato = [&k](QWidget*, const QString&) { return QString::fromLatin1(k.nuovo); };
        ui.messages.clear();
        w.DuplicaAziendaJet();
        EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Aziende | ") + k.messaggio});
        // A refusal must leave the open company alone, with no attempt at opening another.
        EXPECT_TRUE(aperture.isEmpty());
    }
    // The command by its key, Alt+D, the key its tip and caption show.
    {
        frmGestioneAziende w;
        w.show();
        // A shortcut is delivered only to an active window, so the test waits for that before
        // sending the key.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ActiveBarTool* t = w.acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuDuplicaAzienda"));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Caption(), QStringLiteral("&Duplica azienda"));
        EXPECT_TRUE(t->ToolTipText().contains(QStringLiteral("Alt+D"))) << t->ToolTipText().toStdString();
        for (int r = 1; r < w.grdAziende->Rows(); ++r)
            if (w.grdAziende->TextMatrix(r, 0) == QLatin1String("DIM")) w.grdAziende->Select(r, 0, r, 1);
        w.grdAziende->setFocus();
        QString chiesto;
        // Notes the source code the window passes and answers with a code already taken. The
        // command is thereby shown to work without creating anything.
        frmGestioneAziende::ChiediCodiceDuplicato = [&chiesto](QWidget*, const QString& s) {
            chiesto = s;
            return QStringLiteral("GIA");
        };
        ui.messages.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(chiesto, QStringLiteral("DIM")) << "Alt+D duplicates the selected company";
        EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Aziende | Azienda GIA già codificata, impossibile continuare.")});
    }
    // Nothing written by any of them.
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("D_AZI/NUOPARAM.INI"))));
    // The checks come before the first write, so a refusal leaves no half-made company behind.
    EXPECT_FALSE(QFile::exists(archivi + QStringLiteral("/NUOARCHI.MDB")));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("Aziatti.ini"))));
}

TEST_F(Copie, DuplicazioneConPasswordERigheNelLog) {
    // The rows are committed but may still be only in the log beside the archive. Copying the main
    // file alone could miss them.
    righeNelLog(40);
    // A web password stored under the source company's key.
    const QString chiave = SegretiAzienda::PercorsoChiave(QStringLiteral("DIM"));
    SegretiAzienda::ImpostaFileChiave(chiave);
    // Saving a protected value also creates the key file when there is none, as the next line
    // confirms.
    const Variant segreto = SegretiAzienda::DaSalvare(cn(), Variant(QStringLiteral("web-123")), Variant(), QStringLiteral("Password Web"));
    ASSERT_TRUE(QFile::exists(chiave));
    // The logo is a separate file named after the company's code, and the duplicate needs its own
    // under the new code.
    QFile logo(archivi + QStringLiteral("/DIMlogo.img"));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.write("LOGO");
    // Closed so that the bytes are on disk before the duplication reads them.
    logo.close();

    frmGestioneAziende w;
    for (int r = 1; r < w.grdAziende->Rows(); ++r)
        if (w.grdAziende->TextMatrix(r, 0) == QLatin1String("DIM")) w.grdAziende->Select(r, 0, r, 1);
    QString chiesto;
    frmGestioneAziende::ChiediCodiceDuplicato = [&chiesto](QWidget*, const QString& s) {
        chiesto = s;
        // Lower case on purpose in the checks below: the files and the active code must all come
        // out as COP.
        return QStringLiteral("cop");
    };
    ui.messages.clear();
    w.DuplicaAziendaJet();
    EXPECT_EQ(chiesto, QStringLiteral("DIM"));
    EXPECT_TRUE(ui.messages.empty()) << messaggi().join(QLatin1Char('\n')).toStdString();
    const QString copia = archivi + QStringLiteral("/COPARCHI.MDB");
    ASSERT_TRUE(QFile::exists(copia));
    // Opens with the source's password: the copy keeps it, and all 40 rows are in it.
    EXPECT_EQ(conta(copia, QStringLiteral("pw"), QStringLiteral("SELECT count(*) FROM [Prova]")), 40);
    QStringList nuovi = FileTesto::LeggiRighe(home.filePath(QStringLiteral("D_AZI/COPPARAM.INI")));
    QStringList vecchi = FileTesto::LeggiRighe(home.filePath(QStringLiteral("D_AZI/DIMPARAM.INI")));
    ASSERT_EQ(nuovi.size(), 16);
    ASSERT_EQ(vecchi.size(), 16);
    // Index 11, the twelfth line, holds the password in coded form and is compared after decoding.
    // takeAt also removes it, and the same line is removed from the other list, so the remaining
    // fifteen can be compared as they stand.
    EXPECT_EQ(mcr::DecodificaPasswordDatabase(nuovi.takeAt(11)), QStringLiteral("pw"));
    vecchi.removeAt(11);
    EXPECT_EQ(nuovi, vecchi);
    // value(1) gives an empty text when the file has fewer than two lines, so a short file fails
    // the comparison instead of stopping the test program.
    EXPECT_EQ(FileTesto::LeggiRighe(home.filePath(QStringLiteral("Aziatti.ini"))).value(1), QStringLiteral("COP"));
    // Opened once, and it is the copy: the duplicate becomes the active company.
    EXPECT_EQ(aperture, QStringList{QStringLiteral("jet COPARCHI.MDB")});
    EXPECT_EQ(mrc::CodiceAziendaAttiva, QStringLiteral("COP"));
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    QFile l(archivi + QStringLiteral("/COPlogo.img"));
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    EXPECT_EQ(l.readAll(), QByteArray("LOGO"));
    // The copy's protected values read back through the copied key, owner-only.
    const QString chiaveCopia = SegretiAzienda::PercorsoChiave(QStringLiteral("COP"));
    EXPECT_EQ(QFile::permissions(chiaveCopia) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // The source's key is removed so that the value can be read back only with the copied one.
    QFile::remove(chiave);
    SegretiAzienda::ImpostaFileChiave(chiaveCopia);
    const SegretiAzienda::Lettura letta = SegretiAzienda::Leggi(segreto, QStringLiteral("Password Web"));
    EXPECT_EQ(letta.stato, SegretiAzienda::Stato::Disponibile);
    EXPECT_EQ(letta.testo, QStringLiteral("web-123"));
    // Recorded as aligned: the opening does not align it again.
    EXPECT_FALSE(clsMurvex::GetKeyIni(clsMurvex::FileConvers(), copia).isEmpty());
}

TEST_F(Copie, PrimaAperturaECopiaInterna) {
    // Stored before the window is built, because it shows both commands in its labels.
    comando(QStringLiteral("Comando backup"), QStringLiteral("/bin/tar czf /tmp/x.tgz ARCHIVI"));
    comando(QStringLiteral("Comando restore"), QStringLiteral("/bin/tar xzf /tmp/x.tgz"));
    {
        frmCopie w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Gestione copie"));
        // The folder did not exist before: opening the window creates it.
        EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("COPIE_IN"))).isDir());
        EXPECT_EQ(w.lblDataCopiaInterna->text(), QStringLiteral("Copia assente"));
        EXPECT_TRUE(w.optCopiaInterna->isChecked());
        // isVisible() is true only for widgets on screen, so these checks need the window shown.
        // The command texts are loaded in the labels even while hidden.
        EXPECT_FALSE(w.lblBackup->isVisible());
        EXPECT_EQ(w.lblBackup->text(), QStringLiteral("/bin/tar czf /tmp/x.tgz ARCHIVI"));
        EXPECT_EQ(w.lblRestore->text(), QStringLiteral("/bin/tar xzf /tmp/x.tgz"));
        w.optCopiaEsterna->setChecked(true);
        EXPECT_TRUE(w.lblBackup->isVisible());
        EXPECT_TRUE(w.lblRestore->isVisible());
        EXPECT_TRUE(w.grab().save(QDir::temp().filePath(QStringLiteral("frmCopie.png"))));
        w.optRipristinoInterno->setChecked(true);
        EXPECT_FALSE(w.lblBackup->isVisible());
    }
    // The copy holds the rows still in the open connection's log; No does nothing.
    righeNelLog(25);
    const QString copia = home.filePath(QStringLiteral("COPIE_IN/DIMCOPCG.MDB"));
    {
        frmCopie w;
        // The answers are used up one for each question, so this No applies only to the first
        // Elabora().
        ui.answer(vbNo);
        w.Elabora();
        EXPECT_FALSE(QFile::exists(copia));
        ui.messages.clear();
        ui.answer(vbYes);
        w.Elabora();
        // The question and the outcome, counted from the clearing above.
        ASSERT_EQ(ui.messages.size(), 2u);
        EXPECT_EQ(ui.messages[0].title, QStringLiteral("GESTIONE COPIE - Comando copia interna"));
        EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("La copia interna crea una copia dell'archivio ") + archivio +
                                                     QStringLiteral(" non compressa")));
        EXPECT_EQ(messaggi().last(), QStringLiteral("Ravo 7 - Gestione copie | Operazione terminata con successo."));
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
    }
    ASSERT_TRUE(QFile::exists(copia));
    // 25 rows found with the company's own password: the copy includes the log and stays
    // protected.
    EXPECT_EQ(conta(copia, QStringLiteral("pw"), QStringLiteral("SELECT count(*) FROM [Prova]")), 25);
    EXPECT_EQ(QFile::permissions(copia) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    {
        frmCopie w;
        // A new window is opened because the date of the last copy is read while it is built.
        EXPECT_NE(w.lblDataCopiaInterna->text(), QStringLiteral("Copia assente"));
    }
    // A second copy replaces the first.
    righeNelLog(5);
    {
        frmCopie w;
        ui.answer(vbYes);
        w.Elabora();
    }
    EXPECT_EQ(conta(copia, QStringLiteral("pw"), QStringLiteral("SELECT count(*) FROM [Prova]")), 30);
    // The copy is made beside the open connection, which must still work afterwards.
    EXPECT_TRUE(cn() && cn()->IsOpen());
}

TEST_F(Copie, CopiaInternaNonScrivibile) {
    // "COPIE_IN" a file, not a folder: nothing can be written there.
    QFile f(home.filePath(QStringLiteral("COPIE_IN")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    frmCopie w;
    ui.messages.clear();
    ui.answer(vbYes);
    w.Elabora();
    // What stops it is named after the message.
    EXPECT_TRUE(messaggi().last().startsWith(QStringLiteral("Gestione copie | Errore. File non copiato.")))
        << messaggi().last().toStdString();
    EXPECT_TRUE(messaggi().last().endsWith(QStringLiteral("Impossibile copiare l'archivio nella cartella ") +
                                           home.filePath(QStringLiteral("COPIE_IN")) +
                                           QStringLiteral(": la cartella non esiste.")))
        << messaggi().last().toStdString();
    // The style is a sum of flags, so only the bits of the error icon are tested.
    EXPECT_EQ(ui.lastMessage().style & vbCritical, vbCritical);
    EXPECT_TRUE(cn() && cn()->IsOpen());
}

TEST_F(Copie, RipristinoInterno) {
    const QString copia = home.filePath(QStringLiteral("COPIE_IN/DIMCOPCG.MDB"));
    // No copy: both questions, then the message; the company stays open.
    {
        frmCopie w;
        w.optRipristinoInterno->setChecked(true);
        ui.messages.clear();
        // Two answers for the two questions, in order. The missing copy is told only after both.
        ui.answer(vbYes);
        ui.answer(vbYes);
        w.Elabora();
        // No copy has been made, so the second question shows "Copia assente" in the place of the
        // date.
        EXPECT_EQ(messaggi(), (QStringList{
                                  QStringLiteral("GESTIONE COPIE - Comando RIPRISTINO | Il ripristino sovrascrive i dati attuali "
                                                 "con quelli salvati al momento dell'ultima copia interna.\r\rContinuo con il "
                                                 "ripristino?"),
                                  QStringLiteral("GESTIONE COPIE - Comando RIPRISTINO COPIE PRECEDENTI | Si richiede una seconda "
                                                 "conferma per la sovrascrittura irreversibile dei dati attuali con quelli "
                                                 "contenuti nella copia interna creata in data Copia assente\r\rContinuo con il "
                                                 "ripristino?"),
                                  QStringLiteral("GESTIONE COPIE - Comando ripristina | File ") + copia +
                                      QStringLiteral(" non trovato.\r\rImpossibile continuare.")}));
        // Both confirmations are questions: neither shows the error icon.
        EXPECT_EQ(ui.message(0).style & 0x70, int(vbQuestion));
        // The bits under 0x70 hold the icon. Masking them leaves the buttons out of the
        // comparison.
        EXPECT_EQ(ui.message(1).style & 0x70, int(vbQuestion));
        EXPECT_TRUE(cn() && cn()->IsOpen());
        EXPECT_TRUE(aperture.isEmpty());
        EXPECT_NE(w.result(), int(QDialog::Accepted));
    }
    // A copy without the table "Contropartite" (as one made under an older prototype).
    righeNelLog(10);
    // Taken with 10 rows in the table. The 7 added afterwards exist only in the live archive, so
    // the counts tell the two apart: 10 in the copy, 17 in the archive.
    ASSERT_TRUE(murvex::CopiaArchivio(archivio, QStringLiteral("pw"), copia));
    {
        const db::ConnectionPtr c = db::Connection::OpenFile(copia, QStringLiteral("pw"));
        c->Execute(QStringLiteral("DROP TABLE [Contropartite]"));
        c->Close();
    }
    righeNelLog(7);
    // Records the live archive as aligned with the prototype, so the alignment expected at the end
    // of the test is the one the restored copy calls for.
    clsMurvex().AggiornaInfoUltimoAllineamento({}, home.filePath(QStringLiteral("Ravo.mdb")), archivio);

    // No to the second question: nothing changes.
    {
        frmCopie w;
        w.optRipristinoInterno->setChecked(true);
        ui.answer(vbYes);
        ui.answer(vbNo);
        w.Elabora();
        // 10 and 7 rows, as before: the refusal at the second question comes before the company is
        // closed, so no reopening is recorded either.
        EXPECT_EQ(conta(archivio, QStringLiteral("pw"), QStringLiteral("SELECT count(*) FROM [Prova]")), 17);
        EXPECT_TRUE(aperture.isEmpty());
    }
    // Another program holds the file: refused, the file unchanged, the company open again.
    {
        const db::ConnectionPtr altro = db::Connection::OpenFile(archivio, QStringLiteral("pw"));
        // One more row through the second connection brings the table to 18, which shows whether
        // the other program's work survives the attempt.
        altro->Execute(QStringLiteral("INSERT INTO [Prova] VALUES (100)"));
        frmCopie w;
        w.optRipristinoInterno->setChecked(true);
        ui.messages.clear();
        ui.answer(vbYes);
        ui.answer(vbYes);
        w.Elabora();
        EXPECT_EQ(messaggi().last(), QStringLiteral("Gestione copie | ") + murvex::TestoErroreInUso() + QStringLiteral(": ") + archivio);
        EXPECT_EQ(vb::CLng(altro->Scalar(QStringLiteral("SELECT count(*) FROM [Prova]"))), 18);
        // Closed only after the refusal. Until here it is what keeps the file in use.
        altro->Close();
        // The company had been closed for the attempt, so it is opened again once even though
        // nothing was restored.
        EXPECT_EQ(aperture, QStringList{QStringLiteral("jet DIMARCHI.MDB")});
        EXPECT_TRUE(cn() && cn()->IsOpen());
        EXPECT_EQ(conta(archivio, QStringLiteral("pw"), QStringLiteral("SELECT count(*) FROM [Prova]")), 18);
    }
    // Restored: the copy's rows, aligned again at the opening, the company open.
    aperture.clear();
    {
        frmCopie w;
        w.optRipristinoInterno->setChecked(true);
        ui.messages.clear();
        ui.answer(vbYes);
        ui.answer(vbYes);
        // Used by the version check in the opening hook, after the two confirmations of the
        // window.
        ui.answer(vbYes); // the alignment at the opening
        w.Elabora();
        EXPECT_EQ(messaggi().last(), QStringLiteral("Ravo 7 - Gestione copie | Operazione terminata con successo."));
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
    }
    EXPECT_EQ(aperture, QStringList{QStringLiteral("jet DIMARCHI.MDB")});
    ASSERT_TRUE(cn() && cn()->IsOpen());
    // Back to the 10 rows of the copy: the 7 later ones and the one added by the other connection
    // are gone.
    EXPECT_EQ(vb::CLng(cn()->Scalar(QStringLiteral("SELECT count(*) FROM [Prova]"))), 10);
    // The table had been dropped from the copy, so finding it here proves that the alignment ran
    // on the restored file.
    EXPECT_EQ(vb::CLng(cn()->Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Contropartite'"))), 1);
}

TEST_F(Copie, ComandiEsterni) {
    // A command is refused when blank, when its program has no path ("tar"), when that program
    // does not exist and when the file cannot be executed, as with the archive. In the accepted
    // ones quotes keep words together, while ";" and "$HOME" stay plain text because no shell
    // reads them.
    struct Caso {
        QString comando;
        bool valido;
        QString programma;
        QStringList argomenti;
    } casi[] = {
        {QString(), false, {}, {}},
        {QStringLiteral("   "), false, {}, {}},
        {QStringLiteral("tar czf x.tgz ARCHIVI"), false, {}, {}},
        {QStringLiteral("/nessuno/programma a"), false, {}, {}},
        {home.filePath(QStringLiteral("Ravo.mdb")), false, {}, {}},
        {QStringLiteral("/bin/sh -c \"rm x\""), true, QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("rm x")}},
        {QStringLiteral("/bin/echo a;b"), true, QStringLiteral("/bin/echo"), {QStringLiteral("a;b")}},
        {QStringLiteral("/bin/echo \"due parole\" $HOME"), true, QStringLiteral("/bin/echo"),
         {QStringLiteral("due parole"), QStringLiteral("$HOME")}},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.comando.toStdString());
        QString programma;
        QStringList argomenti;
        EXPECT_EQ(frmCopie::ComandoValido(k.comando, programma, argomenti), k.valido);
        // The two outputs are compared only for an accepted command. After a refusal their
        // contents are not relied on.
        if (k.valido) {
            EXPECT_EQ(programma, k.programma);
            EXPECT_EQ(argomenti, k.argomenti);
        }
    }

    // A blank backup command: refused, nothing started, the window open.
    {
        frmCopie w;
        w.optCopiaEsterna->setChecked(true);
        ui.messages.clear();
        // The user confirms, so the refusal comes from the missing command and not from the
        // answer.
        ui.answer(vbYes);
        w.Elabora();
        EXPECT_EQ(messaggi().last(), QStringLiteral("Gestione copie | Comando di backup non valido."));
        EXPECT_TRUE(comandi.empty());
        EXPECT_NE(w.result(), int(QDialog::Accepted));
    }
    // The backup command: the company file checkpointed first, the program and its arguments.
    righeNelLog(12);
    // Replaces the blank command of the previous step. "a;b" must reach the program as a single
    // argument.
    comando(QStringLiteral("Comando backup"), QStringLiteral("/bin/echo a;b"));
    comando(QStringLiteral("Comando restore"), QStringLiteral("/bin/true ripristina"));
    {
        frmCopie w;
        w.optCopiaEsterna->setChecked(true);
        ui.answer(vbYes);
        w.Elabora();
        ASSERT_EQ(comandi.size(), 1u);
        EXPECT_EQ(comandi[0].first, QStringLiteral("/bin/echo"));
        EXPECT_EQ(comandi[0].second, QStringList{QStringLiteral("a;b")});
        // An external program may take the archive without the log beside it, so the 12 rows must
        // be in the main file before it starts.
        EXPECT_EQ(QFileInfo(archivio + QStringLiteral("-wal")).size(), 0) << "the log is emptied into the file";
        EXPECT_TRUE(cn() && cn()->IsOpen());
    }
    // The restore command: No does nothing; Yes closes the company, starts it, ends the program.
    {
        frmCopie w;
        w.optRipristinoEsterno->setChecked(true);
        ui.answer(vbNo);
        w.Elabora();
        // Still the one entry left by the backup above: No starts nothing.
        EXPECT_EQ(comandi.size(), 1u);
        ui.answer(vbYes);
        w.Elabora();
        ASSERT_EQ(comandi.size(), 2u);
        EXPECT_EQ(comandi[1].first, QStringLiteral("/bin/true"));
        EXPECT_EQ(comandi[1].second, QStringList{QStringLiteral("ripristina")});
        // The external program is going to overwrite the archive, so the connection must be closed
        // by then and must not be opened again.
        EXPECT_FALSE(cn() && cn()->IsOpen());
        // Only "termina": unlike the internal restore, this one ends the program instead of
        // reopening the company.
        EXPECT_EQ(aperture, QStringList{QStringLiteral("termina")});
    }
}

} // namespace
