// The file-company service without its window: the creation from the prototype
// (the Supervisore's password in the new file) or from a model (its password, the
// alignment, the standard-table offer), a code already used, an archive already
// there registered as it is, the duplication, and two workstations creating the
// same company at once.
#include "administration/clsAziendeFile.h"
#include "AltroProgramma.h"
#include "CartellaAziende.h"
#include "FineDiscoPieno.h"
#include "SecondaPostazione.h"
#include "core/FileTesto.h"
#include "core/SegretiAzienda.h"
#include "core/clsUtenti.h"
#include "runtime/ScritturaFile.h"
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <functional>
#include <unistd.h>

using namespace ravo;
using ravo::test::SecondaPostazione;

namespace {

class AziendeFile : public test::CartellaAziende {
protected:
    QStringList chiamate;   // the callbacks, in order

    clsAziendeFile servizio(const QString& supervisore = QString()) {
        clsAziendeFile s(QStringLiteral("Creazione nuova azienda"));
        s.ChiediPasswordSupervisore = [this, supervisore](QString& password) {
            chiamate << QStringLiteral("supervisore");
            password = supervisore;
            return !supervisore.isEmpty();
        };
        s.CaricaTabelleStandard = [this](const QString& database, const QString& password) {
            chiamate << QStringLiteral("tabelle ") + QFileInfo(database).fileName() + QLatin1Char(' ') + password;
        };
        s.SuFileSystemDiRete = [](const QString&) { return false; };
        return s;
    }
    clsAziendeFile::NuovaAzienda dati(const QString& codice, const QString& modello, const QString& password) const {
        return {codice, QString(), archivi + QLatin1Char('/'), QStringLiteral("nodo1"), QStringLiteral("Admin"),
                password, QString(), QString(), modello};
    }
    QString archivio(const QString& codice) const { return archivi + QLatin1Char('/') + codice + QStringLiteral("ARCHI.MDB"); }
    QString fileParametri(const QString& codice) const {
        return home.filePath(QStringLiteral("D_AZI/") + codice + QStringLiteral("PARAM.INI"));
    }
    // The file's own id (the one its log's record names), read through the engine.
    static qint64 idArchivio(const QString& file, const QString& password) {
        const db::ConnectionPtr c = db::Connection::OpenFile(file, password);
        const qint64 id = qint64(c->Scalar(QStringLiteral("PRAGMA application_id")).toDouble());
        c->Close();
        return id;
    }
    static QString ragione(const QString& file, const QString& password) {
        const db::ConnectionPtr c = db::Connection::OpenFile(file, password);
        const QString r = vb::AsText(c->Scalar(QStringLiteral("SELECT [Ragione Sociale] FROM [Tabella Azienda]")));
        c->Close();
        return r;
    }
    // The company "SRC" ("SORGENTE SRL", password "pw") with its logo and key file.
    void sorgente() {
        database(QStringLiteral("SRC"), QStringLiteral("SORGENTE SRL"), QStringLiteral("pw"));
        parametri(QStringLiteral("SRC"), archivi, QStringLiteral("0"), QStringLiteral("pw"));
        ASSERT_TRUE(ScritturaFile::Scrivi(archivi + QStringLiteral("/SRClogo.img"), "logo"));
        // Written as the program writes a company's key.
        ASSERT_TRUE(ScritturaFile::Scrivi(SegretiAzienda::PercorsoChiave(QStringLiteral("SRC")), "chiave", nullptr,
                                          ScritturaFile::Destinazione::FileAzienda));
    }
    static bool accede(const QString& file, const QString& password, const QString& utente, const QString& chiave) {
        clsUtenti utenti;
        utenti.cn = db::Connection::OpenFile(file, password);
        const bool ok = utenti.Verifica_Password(Variant(utente), Variant(chiave));
        utenti.cn->Close();
        return ok;
    }
};

// From the prototype: the Supervisore's password asked first (Annulla makes
// nothing), then set in the new file, which gets the database password and a
// parameter file; a copy of the prototype is neither aligned nor offered tables.
TEST_F(AziendeFile, CreazioneDalPrototipoConSupervisore) {
    prototipoSenzaTabelle();
    {
        clsAziendeFile s = servizio();
        auto d = dati(QStringLiteral("pro"), QString(), QStringLiteral("db"));
        EXPECT_FALSE(s.CreaNuovaAziendaJet(d));
        EXPECT_EQ(chiamate, QStringList{QStringLiteral("supervisore")});
        EXPECT_FALSE(QFile::exists(archivio(QStringLiteral("PRO"))));
        EXPECT_FALSE(QFile::exists(fileParametri(QStringLiteral("PRO"))));
    }
    chiamate.clear();
    clsAziendeFile s = servizio(QStringLiteral("capo"));
    auto d = dati(QStringLiteral("pro"), home.filePath(QStringLiteral("Ravo.mdb")), QStringLiteral("db"));
    ASSERT_TRUE(s.CreaNuovaAziendaJet(d)) << messaggi().join(u'\n').toStdString();
    EXPECT_EQ(chiamate, QStringList{QStringLiteral("supervisore")});
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join(u'\n').toStdString();
    EXPECT_EQ(d.cartella, archivi) << "the folder as stored";
    const QString f = archivio(QStringLiteral("PRO"));
    EXPECT_ANY_THROW(db::Connection::OpenFile(f, QString())->Close());
    EXPECT_TRUE(accede(f, QStringLiteral("db"), QStringLiteral("Supervisore"), QStringLiteral("capo")));
    EXPECT_FALSE(accede(f, QStringLiteral("db"), QStringLiteral("Supervisore"), QString()));
    const clsAziendeFile::Parametri p = clsAziendeFile::Leggi(fileParametri(QStringLiteral("PRO")));
    EXPECT_FALSE(p.vuoto);
    EXPECT_EQ(p.cartella, archivi);
    EXPECT_EQ(p.nodo, QStringLiteral("NODO1"));
    EXPECT_EQ(p.tipo, QStringLiteral("0"));
    EXPECT_EQ(p.utente, QStringLiteral("Admin"));
    EXPECT_EQ(p.password, QStringLiteral("db"));
    // Recorded as aligned, so its first opening does not align it again.
    EXPECT_FALSE(clsMurvex::GetKeyIni(clsMurvex::FileConvers(), f).isEmpty());
    EXPECT_NE(idArchivio(f, QStringLiteral("db")), idArchivio(home.filePath(QStringLiteral("Ravo.mdb")), QString()))
        << "not the prototype's id";
}

// From a model with a password: asked (Annulla gives up), the copy gets the typed
// password, keeps the model's data, is aligned (a table the model lacks comes from
// the prototype) and, its chart and causals empty, offered the standard tables.
TEST_F(AziendeFile, CreazioneDaModello) {
    prototipoSenzaTabelle();
    const QString modello = database(QStringLiteral("MOD"), QStringLiteral("MODELLO SPA"), QStringLiteral("pm"));
    {
        const db::ConnectionPtr c = db::Connection::OpenFile(modello, QStringLiteral("pm"));
        c->Execute(QStringLiteral("DELETE FROM [Piano Dei Conti]"));
        c->Execute(QStringLiteral("DELETE FROM [Causali Contabili]"));
        c->Execute(QStringLiteral("DROP TABLE [Contropartite]"));
        c->Close();
    }
    clsAziendeFile s = servizio(QStringLiteral("mai"));
    QStringList stati;
    s.MsgBar = [&stati](const QString& t, int) { stati << t; };
    auto d = dati(QStringLiteral("NUO"), modello, QStringLiteral("nuova"));
    EXPECT_FALSE(s.CreaNuovaAziendaJet(d));
    EXPECT_EQ(ui.passwordPrompts.size(), 1u);
    EXPECT_FALSE(QFile::exists(archivio(QStringLiteral("NUO"))));

    ui.answerPassword(PasswordPromptAnswer::Ok, QStringLiteral("pm"));
    ui.answer(vbNo);    // the alignment's report
    ui.answer(vbYes);   // the standard tables
    ASSERT_TRUE(s.CreaNuovaAziendaJet(d)) << messaggi().join(u'\n').toStdString();
    const QString f = archivio(QStringLiteral("NUO"));
    EXPECT_EQ(ragione(f, QStringLiteral("nuova")), QStringLiteral("MODELLO SPA"));
    EXPECT_TRUE(haTabella(f, QStringLiteral("nuova"), QStringLiteral("Contropartite")));
    ASSERT_EQ(messaggi().size(), 2) << messaggi().join(u'\n').toStdString();
    EXPECT_EQ(messaggi()[1], kOfferta);
    EXPECT_EQ(ui.messages[1].title, QStringLiteral("Creazione nuova azienda"));
    EXPECT_EQ(chiamate, QStringList{QStringLiteral("tabelle NUOARCHI.MDB nuova")}) << "no Supervisore asked for a model";
    EXPECT_FALSE(stati.isEmpty()) << "the alignment shows its steps";
    EXPECT_EQ(clsAziendeFile::Leggi(fileParametri(QStringLiteral("NUO"))).password, QStringLiteral("nuova"));
    EXPECT_EQ(ragione(modello, QStringLiteral("pm")), QStringLiteral("MODELLO SPA")) << "the model is left alone";
    // An id of its own, not the model's: a log of the model would never pass for its own.
    EXPECT_NE(idArchivio(f, QStringLiteral("nuova")), 0);
    EXPECT_NE(idArchivio(f, QStringLiteral("nuova")), idArchivio(modello, QStringLiteral("pm")));
}

// The open company's index, log or record given as the model, by its name or a
// link to it: refused once, in Italian, before anything is asked or made; the
// process keeps its locks on the company, whose writes another program still sees.
TEST_F(AziendeFile, FileDellAziendaApertaNonEUnModello) {
    const QString aperta = database(QStringLiteral("APE"), QStringLiteral("APERTA SPA"));
    const db::ConnectionPtr cn = db::Connection::OpenFile(aperta);
    cn->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Ragione Sociale] = 'APERTA SRL'"));
    const QString link = home.filePath(QStringLiteral("modello.mdb"));
    ASSERT_TRUE(QFile::link(aperta + QStringLiteral("-shm"), link));
    EXPECT_EQ(ravo::test::ScrittureVisteDaAltri(
                  cn, aperta,
                  [&] {
                      for (const QString& modello :
                           {aperta + QStringLiteral("-shm"), aperta + QStringLiteral("-wal"), link}) {
                          SCOPED_TRACE(modello.toStdString());
                          ui.messages.clear();
                          clsAziendeFile s = servizio(QStringLiteral("capo"));
                          auto d = dati(QStringLiteral("NUO"), modello, QString());
                          EXPECT_FALSE(s.CreaNuovaAziendaJet(d));
                          EXPECT_EQ(messaggi().join(u'\n').toStdString(),
                                    QStringLiteral("Il file '%1' è il registro o l'indice dell'archivio '%2' aperto "
                                                   "nel programma: non si legge, scegliere un altro file.")
                                        .arg(modello, aperta)
                                        .toStdString());
                          EXPECT_TRUE(ui.passwordPrompts.empty());
                          EXPECT_FALSE(QFile::exists(archivio(QStringLiteral("NUO"))));
                      }
                  }),
              "");
    EXPECT_TRUE(ravo::test::LockDelProcesso(aperta + QStringLiteral("-shm")));
    cn->Close();
}

// The open company's file given as the model by a hard link of another name: the engine
// would keep a log of its own beside the link. Refused in Italian before any opening,
// nothing left beside the link, no archive made, the company's locks kept.
TEST_F(AziendeFile, AziendaApertaPerUnCollegamentoFissoNonEUnModello) {
    const QString aperta = database(QStringLiteral("APE"), QStringLiteral("APERTA SPA"));
    const db::ConnectionPtr cn = db::Connection::OpenFile(aperta);
    cn->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Ragione Sociale] = 'APERTA SRL'"));
    const QString link = home.filePath(QStringLiteral("modello.mdb"));
    ASSERT_EQ(::link(QFile::encodeName(aperta).constData(), QFile::encodeName(link).constData()), 0);
    const auto accanto = [&] { return QDir(home.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); };
    const QStringList prima = accanto();
    EXPECT_EQ(ravo::test::ScrittureVisteDaAltri(
                  cn, aperta,
                  [&] {
                      clsAziendeFile s = servizio(QStringLiteral("capo"));
                      auto d = dati(QStringLiteral("NUO"), link, QString());
                      EXPECT_FALSE(s.CreaNuovaAziendaJet(d));
                      EXPECT_EQ(messaggi().join(u'\n').toStdString(),
                                QStringLiteral("Il file '%1' è l'archivio '%2' aperto nel programma, con un altro nome "
                                               "(un collegamento fisso): non si apre con questo nome, indicare '%2'.")
                                    .arg(link, aperta)
                                    .toStdString());
                      EXPECT_TRUE(ui.passwordPrompts.empty());
                      EXPECT_FALSE(QFile::exists(archivio(QStringLiteral("NUO"))));
                      EXPECT_EQ(accanto(), prima);
                  }),
              "");
    EXPECT_TRUE(ravo::test::LockDelProcesso(aperta + QStringLiteral("-shm")));
    cn->Close();
}

// A creation from a model whose alignment fails (a program folder too full for its
// report) registers the company but never records it as aligned: the cause is said
// first, once the company is made, with what was made (the creation is not to be
// repeated), the tables are not offered, and the next opening aligns what is missing. An
// archive already there whose alignment fails so is not said to be held by another.
TEST_F(AziendeFile, AllineamentoNonRiuscitoNonRegistrato) {
    prototipoSenzaTabelle();
    const QString modello = database(QStringLiteral("MOD"), QStringLiteral("MODELLO SPA"));
    {
        const db::ConnectionPtr c = db::Connection::OpenFile(modello);
        c->Execute(QStringLiteral("DROP TABLE [Contropartite]"));
        c->Close();
    }
    const QString esistente = database(QStringLiteral("ESI"), QStringLiteral("ESISTENTE"));
    {
        const db::ConnectionPtr c = db::Connection::OpenFile(esistente);
        c->Execute(QStringLiteral("DROP TABLE [Contropartite]"));
        c->Close();
    }
    const QString report = home.filePath(QStringLiteral("CONVTOLM.TXT"));
    const QString causa = QStringLiteral("Impossibile scrivere il file ") + report +
                          QStringLiteral(": disco pieno, liberare spazio e riprovare.");
    struct Caso {
        const char* codice;
        QString modello;
        QStringList messaggi;
    };
    const QString e = archivio(QStringLiteral("ESI"));
    const Caso casi[] = {
        {"NUO", modello,
         {causa + QStringLiteral("\r\n\r\nL'azienda NUO è stata creata dal modello, ma i suoi archivi non sono stati "
                                 "allineati al prototipo: non occorre ripetere la creazione, l'allineamento sarà "
                                 "proposto alla prossima apertura dell'azienda.")}},
        {"ESI", QString(),
         {QStringLiteral("L'archivio azienda ") + e +
              QStringLiteral(" è già esistente,\r\nAggiornato il riferimento ad esso.\r\n\r\n"
                             "(Cancellare il file manualmente per forzarne la ricreazione)"),
          causa,
          QStringLiteral("Non è stato possibile eseguire il riallineamento degli archivi e l'eventuale inserimento "
                         "delle tabelle standard, si consiglia di eseguire le due operazioni manualmente.")}},
    };
    const test::FineDiscoPieno fine;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice);
        const QString archivioCaso = archivio(QString::fromLatin1(k.codice));
        ui.messages.clear();
        clsAziendeFile s = servizio(QStringLiteral("mai"));
        auto d = dati(QString::fromLatin1(k.codice), k.modello, QString());
        ScritturaFile::ProvaDiscoPieno(0, report);
        const bool creata = s.CreaNuovaAziendaJet(d);
        ScritturaFile::ProvaDiscoPieno(-1);
        ASSERT_TRUE(creata) << messaggi().join(u'\n').toStdString();
        EXPECT_EQ(messaggi(), k.messaggi);
        EXPECT_TRUE(chiamate.isEmpty()) << "no tables offered";
        EXPECT_FALSE(haTabella(archivioCaso, QString(), QStringLiteral("Contropartite")));
        EXPECT_TRUE(clsMurvex::GetKeyIni(clsMurvex::FileConvers(), archivioCaso).isEmpty()) << "not recorded as aligned";
        EXPECT_TRUE(murvex::AllineatoA(archivioCaso).isEmpty());

        // The next opening asks and aligns.
        ui.messages.clear();
        ui.answer(vbYes);
        ui.answer(vbNo);
        clsMurvex m;
        EXPECT_EQ(m.VerificaVersioneArchivi(nullptr, clsAziendeFile::Prototipo(), archivioCaso, QString()), -1);
        ASSERT_FALSE(messaggi().isEmpty());
        EXPECT_TRUE(messaggi()[0].startsWith(QStringLiteral("Gli archivi dell'azienda non solo allineati")))
            << messaggi()[0].toStdString();
        EXPECT_TRUE(haTabella(archivioCaso, QString(), QStringLiteral("Contropartite")));
        EXPECT_FALSE(clsMurvex::GetKeyIni(clsMurvex::FileConvers(), archivioCaso).isEmpty());
    }
    EXPECT_TRUE(QFile::exists(fileParametri(QStringLiteral("NUO"))));
}

// A code with a parameter file is refused before anything is asked or made, whether
// or not its archive exists.
TEST_F(AziendeFile, CodiceGiaUsato) {
    for (const bool conArchivio : {false, true}) {
        SCOPED_TRACE(conArchivio);
        const QString codice = conArchivio ? QStringLiteral("USA") : QStringLiteral("USB");
        if (conArchivio) database(codice, QStringLiteral("GIA"));
        parametri(codice, archivi, QStringLiteral("0"), QStringLiteral("vecchia"));
        const QStringList prima = FileTesto::LeggiRighe(fileParametri(codice));
        ui.messages.clear();
        chiamate.clear();
        clsAziendeFile s = servizio(QStringLiteral("capo"));
        auto d = dati(codice.toLower(), QString(), QStringLiteral("nuova"));
        EXPECT_FALSE(s.CreaNuovaAziendaJet(d));
        EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Azienda ") + codice + QStringLiteral(" gia' codificata")});
        EXPECT_EQ(ui.message(0).title, QStringLiteral("Creazione nuova azienda"));
        EXPECT_TRUE(chiamate.isEmpty());
        EXPECT_EQ(QFile::exists(archivio(codice)), conArchivio);
        EXPECT_EQ(FileTesto::LeggiRighe(fileParametri(codice)), prima);
    }
}

// An archive already at the target is registered as it is: a password that does not
// open it is told and the right one asked; the file is never copied over, and on a
// network file system not even aligned.
TEST_F(AziendeFile, ArchivioEsistenteRegistratoComE) {
    const QString f = database(QStringLiteral("ESI"), QStringLiteral("ESISTENTE"), QStringLiteral("vera"));
    const QByteArray prima = [&] {
        QFile x(f);
        x.open(QIODevice::ReadOnly);
        return x.readAll();
    }();
    clsAziendeFile s = servizio(QStringLiteral("capo"));
    s.SuFileSystemDiRete = [](const QString&) { return true; };
    auto d = dati(QStringLiteral("ESI"), QString(), QStringLiteral("errata"));
    ui.answerPassword(PasswordPromptAnswer::Ok, QStringLiteral("vera"));
    ASSERT_TRUE(s.CreaNuovaAziendaJet(d)) << messaggi().join(u'\n').toStdString();
    EXPECT_EQ(messaggi(),
              (QStringList{QStringLiteral("Attenzione l'archivio azienda ESIARCHI.MDB è già esistente, ma ha una password "
                                          "diversa da quella immessa.\r\nE' necessario immettere la password di "
                                          "amministrazione del database corretta."),
                           QStringLiteral("L'archivio azienda ") + f +
                               QStringLiteral(" è già esistente,\r\nAggiornato il riferimento ad esso.\r\n\r\n"
                                              "(Cancellare il file manualmente per forzarne la ricreazione)")}));
    EXPECT_TRUE(chiamate.isEmpty()) << "no Supervisore asked for an archive already there";
    EXPECT_EQ(d.password, QStringLiteral("vera"));
    EXPECT_EQ(clsAziendeFile::Leggi(fileParametri(QStringLiteral("ESI"))).password, QStringLiteral("vera"));
    QFile x(f);
    x.open(QIODevice::ReadOnly);
    EXPECT_EQ(x.readAll(), prima);
}

// The duplication copies the archive (its password kept), the logo, the company's
// key file (owner-only) and the parameter file under the new code; a code in use, a
// missing source archive or a target archive already there stop it.
TEST_F(AziendeFile, Duplicazione) {
    ASSERT_NO_FATAL_FAILURE(sorgente());
    clsAziendeFile s(QStringLiteral("Aziende"));
    ASSERT_TRUE(s.DuplicaAziendaJet(QStringLiteral("SRC"), QStringLiteral("DUP"))) << messaggi().join(u'\n').toStdString();
    EXPECT_TRUE(messaggi().isEmpty());
    const QString copia = archivio(QStringLiteral("DUP"));
    EXPECT_EQ(ragione(copia, QStringLiteral("pw")), QStringLiteral("SORGENTE SRL"));
    EXPECT_NE(idArchivio(copia, QStringLiteral("pw")), idArchivio(archivio(QStringLiteral("SRC")), QStringLiteral("pw")))
        << "the copy has an id of its own";
    const auto contenuto = [](const QString& file) {
        QFile x(file);
        return x.open(QIODevice::ReadOnly) ? x.readAll() : QByteArray("(manca)");
    };
    EXPECT_EQ(contenuto(archivi + QStringLiteral("/DUPlogo.img")), QByteArray("logo"));
    const QString chiave = SegretiAzienda::PercorsoChiave(QStringLiteral("DUP"));
    EXPECT_EQ(contenuto(chiave), QByteArray("chiave"));
    EXPECT_EQ(QFile::permissions(chiave) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    const clsAziendeFile::Parametri a = clsAziendeFile::Leggi(fileParametri(QStringLiteral("SRC")));
    const clsAziendeFile::Parametri b = clsAziendeFile::Leggi(fileParametri(QStringLiteral("DUP")));
    EXPECT_EQ(QStringList({b.comuni, b.cartella, b.nodo, b.tipo, b.utente, b.password, b.server, b.database}),
              QStringList({a.comuni, a.cartella, a.nodo, a.tipo, a.utente, a.password, a.server, a.database}));
    EXPECT_EQ(b.password, QStringLiteral("pw"));
    EXPECT_FALSE(clsMurvex::GetKeyIni(clsMurvex::FileConvers(), copia).isEmpty());

    // What stops it, each with nothing written.
    database(QStringLiteral("OCC"), QStringLiteral("OCCUPATO"));
    parametri(QStringLiteral("MAN"), archivi, QStringLiteral("0"));
    struct Caso {
        const char *sorgente, *nuovo;
        QString messaggio;
    };
    const Caso casi[] = {
        {"SRC", "DUP", QStringLiteral("Azienda DUP già codificata, impossibile continuare.")},
        {"MAN", "NEW", QStringLiteral("File di archivio ") + archivio(QStringLiteral("MAN")) +
                           QStringLiteral(" non trovato, impossibile continuare.")},
        {"SRC", "OCC", QStringLiteral("Il file di archivio ") + archivio(QStringLiteral("OCC")) +
                           QStringLiteral(" è già esistente, impossibile continuare.")},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nuovo);
        ui.messages.clear();
        const QString nuovo = QString::fromLatin1(k.nuovo);
        const bool aveva = QFile::exists(fileParametri(nuovo));
        EXPECT_FALSE(s.DuplicaAziendaJet(QString::fromLatin1(k.sorgente), nuovo));
        EXPECT_EQ(messaggi(), QStringList{k.messaggio});
        EXPECT_EQ(QFile::exists(fileParametri(nuovo)), aveva);
    }
    EXPECT_EQ(ragione(archivio(QStringLiteral("OCC")), QString()), QStringLiteral("OCCUPATO"));
}

// A deleted company takes its line of the alignment record with it (an archive put
// under its name later is not taken as aligned); one whose archive another program
// holds keeps it with the archive; the other companies' lines stay.
TEST_F(AziendeFile, EliminazioneTogliePureLAllineamento) {
    ASSERT_NO_FATAL_FAILURE(sorgente());
    clsAziendeFile s(QStringLiteral("Aziende"));
    for (const char* codice : {"DUP", "TEN", "ORF"})
        ASSERT_TRUE(s.DuplicaAziendaJet(QStringLiteral("SRC"), QString::fromLatin1(codice))) << messaggi().join(u'\n').toStdString();
    const auto registrato = [](const QString& archivio) {
        return !clsMurvex::GetKeyIni(clsMurvex::FileConvers(), archivio).isEmpty();
    };
    ASSERT_TRUE(clsMurvex::SetKeyIni(clsMurvex::FileConvers(), archivio(QStringLiteral("SRC")), QStringLiteral("x")));
    for (const char* codice : {"SRC", "DUP", "TEN", "ORF"})
        ASSERT_TRUE(registrato(archivio(QString::fromLatin1(codice)))) << codice;
    const db::ConnectionPtr altro = db::Connection::OpenFile(archivio(QStringLiteral("TEN")), QStringLiteral("pw"));
    altro->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Note] = 'in uso'"));
    ui.messages.clear();
    EXPECT_TRUE(s.EliminaAzienda(QStringLiteral("DUP")));
    EXPECT_TRUE(s.EliminaAzienda(QStringLiteral("TEN")));
    ASSERT_TRUE(QFile::remove(archivio(QStringLiteral("ORF"))));
    EXPECT_TRUE(s.EliminaRegistrazioneSenzaArchivio(QStringLiteral("ORF")));
    altro->Close();
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Archivio ") + archivio(QStringLiteral("TEN")) +
                                      QStringLiteral(" in uso: non eliminato.")});
    EXPECT_FALSE(registrato(archivio(QStringLiteral("DUP"))));
    EXPECT_FALSE(registrato(archivio(QStringLiteral("ORF"))));
    EXPECT_TRUE(registrato(archivio(QStringLiteral("TEN")))) << "its archive stays";
    EXPECT_TRUE(registrato(archivio(QStringLiteral("SRC"))));
    QFile f(clsMurvex::FileConvers());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().toUpper().contains("DUPARCHI.MDB"));
}

// A duplication on a full disk (the archives' folder for the logo, the company
// folder for the key or the parameter file) registers nothing and leaves nothing
// behind: the cause is named, and once there is room the same duplication works.
// The archive of a new company and of a duplicate takes its name last: the folder is
// synced once it has it, and a folder that cannot be synced then fails the step (the
// name might not outlive a power cut): no archive under the name, no registration.
TEST_F(AziendeFile, CartellaArchiviSincronizzataQuandoLArchivioPrendeIlNome) {
    prototipoSenzaTabelle();
    ASSERT_NO_FATAL_FAILURE(sorgente());
    const QString cartella = QFileInfo(archivi).canonicalFilePath();
    struct Caso {
        const char* codice;
        std::function<bool()> fai;
    };
    const Caso casi[] = {
        {"NUO",
         [&] {
             clsAziendeFile s = servizio(QStringLiteral("capo"));
             auto d = dati(QStringLiteral("NUO"), QString(), QString());
             return s.CreaNuovaAziendaJet(d);
         }},
        {"DUP", [&] { return clsAziendeFile(QStringLiteral("Aziende")).DuplicaAziendaJet(QStringLiteral("SRC"), QStringLiteral("DUP")); }},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice);
        const QString codice = QString::fromLatin1(k.codice);
        const QString target = archivio(codice);
        // The folder's syncs once the archive has its name: failed, then let through.
        int risposta = EIO, conNome = 0;
        ScritturaFile::ImpostaSincronizzaCartella([&](const QString& c) {
            if (c != cartella || !QFileInfo::exists(target)) return 0;
            ++conNome;
            return risposta;
        });
        struct Ripristina {
            ~Ripristina() { ScritturaFile::ImpostaSincronizzaCartella({}); }
        } ripristina;
        ui.messages.clear();
        EXPECT_FALSE(k.fai());
        EXPECT_EQ(conNome, 1);
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_FALSE(QFileInfo::exists(fileParametri(codice)));
        ASSERT_EQ(messaggi().size(), 1) << messaggi().join(u'\n').toStdString();
        EXPECT_TRUE(messaggi()[0].endsWith(
            QStringLiteral("il nome dell'archivio nella cartella %1 non è stato registrato sul disco (errore del disco "
                           "durante la scrittura).")
                .arg(QDir::toNativeSeparators(archivi))))
            << messaggi()[0].toStdString();
        EXPECT_EQ(QDir(archivi).entryList({QStringLiteral(".") + codice + QStringLiteral("*")}, QDir::Files | QDir::Hidden),
                  QStringList{}) << "no work file left";
        risposta = 0;
        conNome = 0;
        ui.messages.clear();
        EXPECT_TRUE(k.fai()) << messaggi().join(u'\n').toStdString();
        EXPECT_GE(conNome, 1);
        EXPECT_TRUE(QFileInfo::exists(target));
        EXPECT_TRUE(QFileInfo::exists(fileParametri(codice)));
    }
}

TEST_F(AziendeFile, DuplicazioneSuDiscoPienoNonRegistraNulla) {
    ASSERT_NO_FATAL_FAILURE(sorgente());
    const QString dazi = QFileInfo(SegretiAzienda::PercorsoChiave(QStringLiteral("SRC"))).absolutePath();
    const QString fatti[] = {archivio(QStringLiteral("DUP")), archivi + QStringLiteral("/DUPlogo.img"),
                             SegretiAzienda::PercorsoChiave(QStringLiteral("DUP")), fileParametri(QStringLiteral("DUP"))};
    struct Caso {
        QString cartella;
        qint64 liberi;
        const char* file;   // the file whose write fails
    };
    const Caso casi[] = {{archivi, 0, "DUPlogo.img"}, {dazi, 0, "DUPCHIAVE.KEY"}, {dazi, 6, "DUPPARAM.INI"}};
    clsAziendeFile s(QStringLiteral("Aziende"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.file);
        ui.messages.clear();
        ScritturaFile::ProvaDiscoPieno(c.liberi, c.cartella);
        const bool fatta = s.DuplicaAziendaJet(QStringLiteral("SRC"), QStringLiteral("DUP"));
        ScritturaFile::ProvaDiscoPieno(-1);
        EXPECT_FALSE(fatta);
        for (const QString& f : fatti) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
        ASSERT_EQ(messaggi().size(), 1);
        EXPECT_TRUE(messaggi()[0].startsWith(QStringLiteral("Azienda DUP non duplicata. Impossibile scrivere il file ")))
            << messaggi()[0].toStdString();
        EXPECT_TRUE(messaggi()[0].endsWith(QStringLiteral("%1: disco pieno, liberare spazio e riprovare.").arg(c.file)))
            << messaggi()[0].toStdString();
    }
    ui.messages.clear();
    EXPECT_TRUE(s.DuplicaAziendaJet(QStringLiteral("SRC"), QStringLiteral("DUP"))) << messaggi().join(u'\n').toStdString();
    for (const QString& f : fatti) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
}

// The second workstation: once started it says so (a file), then creates "XYZ"
// from the prototype. Its outcome: "creata" or "rifiutata", then its messages.
RAVO_SECONDA_POSTAZIONE(CreaXYZConIlServizio) {
    const QString archivi = argomenti.value(0), partita = argomenti.value(1);
    clsAziendeFile s(QStringLiteral("Creazione nuova azienda"));
    s.ChiediPasswordSupervisore = [](QString& password) {
        password = QStringLiteral("seconda");
        return true;
    };
    clsAziendeFile::NuovaAzienda d{QStringLiteral("XYZ"), QString(), archivi, QStringLiteral("nodo2"),
                                   QStringLiteral("Admin"), QString(), QString(), QString(), QString()};
    QFile segnale(partita);
    if (!segnale.open(QIODevice::WriteOnly)) return QStringLiteral("segnale non scritto");
    segnale.close();
    return s.CreaNuovaAziendaJet(d) ? QStringLiteral("creata") : QStringLiteral("rifiutata");
}

// Two workstations create "XYZ" at once: while the first copies and aligns its model
// the second waits for the company's lock, then finds the company made and leaves
// the first's file and parameter file alone.
TEST_F(AziendeFile, DuePostazioniCreanoLaStessaAzienda) {
    const QString modello = database(QStringLiteral("MOD"), QStringLiteral("PRIMA SPA"));
    const QString partita = home.filePath(QStringLiteral("partita"));
    std::unique_ptr<SecondaPostazione> seconda;
    bool attendeva = false;
    clsAziendeFile s = servizio(QStringLiteral("mai"));
    s.MsgBar = [&](const QString&, int) {
        if (seconda) return;
        seconda = std::make_unique<SecondaPostazione>(
            QString(), "CreaXYZConIlServizio", QStringList{archivi, partita}, std::vector<int>{},
            QStringList{QStringLiteral("RAVO_HOME=") + home.path(),
                        QStringLiteral("RAVO_KEY_FILE=") + home.filePath(QStringLiteral("key"))});
        for (int i = 0; i < 4000 && !QFile::exists(partita); ++i) QThread::msleep(5);
        attendeva = QFile::exists(partita) && !seconda->Finita(500);
    };
    for (int i = 0; i < 4; ++i) ui.answer(vbNo);
    auto d = dati(QStringLiteral("XYZ"), modello, QString());
    ASSERT_TRUE(s.CreaNuovaAziendaJet(d)) << messaggi().join(u'\n').toStdString();
    ASSERT_TRUE(seconda) << "the alignment showed no step";
    EXPECT_TRUE(attendeva) << "the second workstation waits for the first";
    EXPECT_EQ(seconda->Esito(), QStringLiteral("rifiutata"));
    EXPECT_EQ(seconda->Messaggi(), QStringList{QStringLiteral("Azienda XYZ gia' codificata")});
    const QString f = archivio(QStringLiteral("XYZ"));
    EXPECT_EQ(ragione(f, QString()), QStringLiteral("PRIMA SPA"));
    EXPECT_FALSE(accede(f, QString(), QStringLiteral("Supervisore"), QStringLiteral("seconda")));
    EXPECT_EQ(clsAziendeFile::Leggi(fileParametri(QStringLiteral("XYZ"))).nodo, QStringLiteral("NODO1"));
    const QStringList accanto = QDir(archivi).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // Beside the company, its alignment record only: no copy, lock or journal left.
    EXPECT_EQ(accanto.filter(QStringLiteral("XYZ")),
              (QStringList{QStringLiteral(".XYZARCHI.MDB.allineamento"), QStringLiteral("XYZARCHI.MDB")}))
        << accanto.join(' ').toStdString();
}

} // namespace

namespace aziendefile_interrotta {

// A creation from the prototype that fails at each step (as a full disk does), then
// the same creation again: the failure leaves no archive, no working file and no
// registration; the retry makes a new archive (no "già esistente" registration of a
// half-made one) with the database password and the Supervisore's.
TEST_F(AziendeFile, CreazioneInterrottaPoiRipetuta) {
    prototipoSenzaTabelle();
    const QString f = archivio(QStringLiteral("INT"));
    for (const char* dove : {"copia", "password", "supervisore"}) {
        SCOPED_TRACE(dove);
        ui.messages.clear();
        clsAziendeFile::Passo = [dove](const char* passo) {
            if (qstrcmp(passo, dove) == 0) throw RuntimeError(3146, QStringLiteral("disk I/O error"));
        };
        {
            clsAziendeFile s = servizio(QStringLiteral("capo"));
            auto d = dati(QStringLiteral("int"), QString(), QStringLiteral("db"));
            EXPECT_FALSE(s.CreaNuovaAziendaJet(d));
        }
        clsAziendeFile::Passo = nullptr;
        EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Creazione dell'archivio ") + f +
                                          QStringLiteral(" non riuscita: disk I/O error")});
        EXPECT_FALSE(QFile::exists(fileParametri(QStringLiteral("INT"))));
        EXPECT_EQ(QDir(archivi).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("INT")), QStringList())
            << "nothing of the failed creation stays";
    }
    ui.messages.clear();
    clsAziendeFile s = servizio(QStringLiteral("capo"));
    auto d = dati(QStringLiteral("int"), QString(), QStringLiteral("db"));
    ASSERT_TRUE(s.CreaNuovaAziendaJet(d)) << messaggi().join(u'\n').toStdString();
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join(u'\n').toStdString();
    EXPECT_ANY_THROW(db::Connection::OpenFile(f, QString())->Close());
    EXPECT_TRUE(accede(f, QStringLiteral("db"), QStringLiteral("Supervisore"), QStringLiteral("capo")));
}

// A creation killed half-way leaves its working file: the next creation of the code
// neither registers it nor keeps it, and makes the archive anew.
TEST_F(AziendeFile, FileDiUnaCreazioneUccisaNonRegistrato) {
    const QString f = archivio(QStringLiteral("UCC"));
    const QString lavoro = murvex::FileAccantoAzienda(f, ".creazione");
    // What a kill after the copy leaves: the prototype's copy without any password.
    ASSERT_TRUE(QFile::copy(home.filePath(QStringLiteral("Ravo.mdb")), lavoro));
    clsAziendeFile s = servizio(QStringLiteral("capo"));
    auto d = dati(QStringLiteral("ucc"), QString(), QStringLiteral("db"));
    ASSERT_TRUE(s.CreaNuovaAziendaJet(d)) << messaggi().join(u'\n').toStdString();
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(lavoro));
    EXPECT_ANY_THROW(db::Connection::OpenFile(f, QString())->Close());
    EXPECT_TRUE(accede(f, QStringLiteral("db"), QStringLiteral("Supervisore"), QStringLiteral("capo")));
}

} // namespace aziendefile_interrotta

namespace aziendefile_duplicazione_uccisa {

// The duplication of "SRC" as "DUP", killed at the step given.
RAVO_SECONDA_POSTAZIONE(DuplicaUccisa) {
    const QByteArray dove = argomenti.value(0).toLatin1();
    clsAziendeFile::Passo = [dove](const char* passo) {
        if (dove == passo) ::_exit(9);
    };
    clsAziendeFile(QStringLiteral("Aziende")).DuplicaAziendaJet(QStringLiteral("SRC"), QStringLiteral("DUP"));
    return QStringLiteral("non uccisa");
}

// The second workstation duplicating "SRC" as "DUP": once started it says so (a file).
RAVO_SECONDA_POSTAZIONE(DuplicaSRC) {
    QFile segnale(argomenti.value(0));
    if (!segnale.open(QIODevice::WriteOnly)) return QStringLiteral("segnale non scritto");
    segnale.close();
    return clsAziendeFile(QStringLiteral("Aziende")).DuplicaAziendaJet(QStringLiteral("SRC"), QStringLiteral("DUP"))
               ? QStringLiteral("duplicata")
               : QStringLiteral("rifiutata");
}

class DuplicazioneUccisa : public AziendeFile {
protected:
    void SetUp() override {
        AziendeFile::SetUp();
        ASSERT_NO_FATAL_FAILURE(sorgente());
    }
    QStringList ambiente() const {
        return {QStringLiteral("RAVO_HOME=") + home.path(), QStringLiteral("RAVO_KEY_FILE=") + home.filePath(QStringLiteral("key"))};
    }
    QStringList accanto() const { return QDir(archivi).entryList(QDir::Files | QDir::Hidden, QDir::Name).filter(QStringLiteral("DUP")); }
    static QByteArray contenuto(const QString& file) {
        QFile x(file);
        return x.open(QIODevice::ReadOnly) ? x.readAll() : QByteArray("(manca)");
    }
};

// A duplication killed at each step leaves no archive under the new code's name (the
// list shows no company without its archive, and no creation of the code would take
// it over); the same duplication then makes the whole company: the leftovers of the
// killed one, the copies it was writing included, are gone.
TEST_F(DuplicazioneUccisa, AOgniPassoPoiRipetuta) {
    const QString dup = archivio(QStringLiteral("DUP"));
    for (const char* dove : {"copia", "logo", "chiave", "registrazione"}) {
        SCOPED_TRACE(dove);
        {
            SecondaPostazione seconda(QString(), "DuplicaUccisa", {QString::fromLatin1(dove)}, {}, ambiente());
            EXPECT_NE(seconda.Esito(), QStringLiteral("non uccisa"));
        }
        EXPECT_FALSE(QFile::exists(dup)) << "the archive takes its name last";
        EXPECT_EQ(QFile::exists(fileParametri(QStringLiteral("DUP"))), qstrcmp(dove, "registrazione") == 0);
        // What a copy killed while writing leaves, just made.
        for (const QString& nome : {QStringLiteral(".DUPARCHI.MDB.0123.tmp"), QStringLiteral("..DUPARCHI.MDB.duplicazione.0123.tmp")})
            ASSERT_TRUE(ScritturaFile::Scrivi(archivi + QLatin1Char('/') + nome, QByteArray(4096, 'x')));

        ui.messages.clear();
        clsAziendeFile s(QStringLiteral("Aziende"));
        ASSERT_TRUE(s.DuplicaAziendaJet(QStringLiteral("SRC"), QStringLiteral("DUP"))) << messaggi().join(u'\n').toStdString();
        EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join(u'\n').toStdString();
        EXPECT_EQ(ragione(dup, QStringLiteral("pw")), QStringLiteral("SORGENTE SRL"));
        EXPECT_EQ(clsAziendeFile::Leggi(fileParametri(QStringLiteral("DUP"))).password, QStringLiteral("pw"));
        EXPECT_EQ(contenuto(SegretiAzienda::PercorsoChiave(QStringLiteral("DUP"))), QByteArray("chiave"));
        EXPECT_EQ(contenuto(archivi + QStringLiteral("/DUPlogo.img")), QByteArray("logo"));
        EXPECT_EQ(accanto(), (QStringList{QStringLiteral("DUPARCHI.MDB"), QStringLiteral("DUPlogo.img")}))
            << accanto().join(' ').toStdString();

        ASSERT_TRUE(s.EliminaAzienda(QStringLiteral("DUP")));
        QFile::remove(archivi + QStringLiteral("/DUPlogo.img"));
    }
}

// Two workstations duplicate as "DUP" at once: the second, started once the first
// has registered the copy (its archive not yet named), waits for the company's lock
// and then finds the company made; the first's files stay as they are.
TEST_F(DuplicazioneUccisa, DuePostazioniDuplicanoLaStessaAzienda) {
    const QString partita = home.filePath(QStringLiteral("partita"));
    std::unique_ptr<SecondaPostazione> seconda;
    bool attendeva = false;
    clsAziendeFile::Passo = [&](const char* passo) {
        if (qstrcmp(passo, "registrazione") != 0 || seconda) return;
        seconda = std::make_unique<SecondaPostazione>(QString(), "DuplicaSRC", QStringList{partita}, std::vector<int>{},
                                                      ambiente());
        for (int i = 0; i < 4000 && !QFile::exists(partita); ++i) QThread::msleep(5);
        attendeva = QFile::exists(partita) && !seconda->Finita(500);
    };
    clsAziendeFile s(QStringLiteral("Aziende"));
    const bool fatta = s.DuplicaAziendaJet(QStringLiteral("SRC"), QStringLiteral("DUP"));
    clsAziendeFile::Passo = nullptr;
    ASSERT_TRUE(fatta) << messaggi().join(u'\n').toStdString();
    ASSERT_TRUE(seconda);
    EXPECT_TRUE(attendeva) << "the second workstation waits for the first";
    EXPECT_EQ(seconda->Esito(), QStringLiteral("rifiutata"));
    EXPECT_EQ(seconda->Messaggi(), QStringList{QStringLiteral("Azienda DUP già codificata, impossibile continuare.")});
    EXPECT_EQ(ragione(archivio(QStringLiteral("DUP")), QStringLiteral("pw")), QStringLiteral("SORGENTE SRL"));
    EXPECT_EQ(clsAziendeFile::Leggi(fileParametri(QStringLiteral("DUP"))).password, QStringLiteral("pw"));
    EXPECT_EQ(accanto(), (QStringList{QStringLiteral("DUPARCHI.MDB"), QStringLiteral("DUPlogo.img")}))
        << accanto().join(' ').toStdString();
}

} // namespace aziendefile_duplicazione_uccisa
