// The change and the deletion of a company's registration without the window: the
// archive of a file company removed unless another program holds it, the question of
// a change whose archive is missing, the new database password set on the archive,
// and a second workstation that waits for the company's lock and then works on the
// registration as the first left it.
#include "CartellaAziende.h"
#include "FileImmutabile.h"
#include "SecondaPostazione.h"
#include "administration/clsAziendeFile.h"
#include "db/sqlite/FilePassword.h"
#include "core/FileTesto.h"
#include "core/SegretiAzienda.h"
#include "runtime/ScritturaFile.h"
#include "db/sqlite/FilePassword.h"
#include "db/sqlite/PortaArchivi.h"
#include "db/sqlite/RegistroLog.h"
#include <sqlite3.h>
#include <QThread>
#include <unistd.h>

using namespace ravo;
using ravo::test::SecondaPostazione;

namespace {

// The key tool killed inside a removal of the key of the company file at argomenti[0]:
// its frames in the log, the record naming the tool.
RAVO_SECONDA_POSTAZIONE(StrumentoChiaveUcciso) {
    const QString f = argomenti.value(0);
    db::registrolog::PrimaDiUnoStrumento(f);
    sqlite3* d = nullptr;
    if (db::porta::ApriMotore(f, {}, SQLITE_OPEN_READWRITE, &d) != SQLITE_OK) return QStringLiteral("non aperto");
    const QByteArray sql = QByteArrayLiteral("BEGIN IMMEDIATE; DROP TABLE ") + db::kFilePasswordTable +
                           QByteArrayLiteral("; PRAGMA user_version = 7; COMMIT;");
    if (sqlite3_exec(d, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) return QStringLiteral("non scritto");
    ::_exit(0);
}

class RegistrazioneAziende : public test::CartellaAziende {
protected:
    QString archivio(const QString& codice) const {
        return archivi + QLatin1Char('/') + codice + QStringLiteral("ARCHI.MDB");
    }
    QString fileParametri(const QString& codice) const {
        return home.filePath(QStringLiteral("D_AZI/") + codice + QStringLiteral("PARAM.INI"));
    }
    clsAziendeFile::Registrazione registrazione(const QString& codice, const QString& cartella, const QString& password,
                                                const QString& nodo = QStringLiteral("nodo1")) const {
        return {codice, QString(), cartella, nodo, QStringLiteral("Admin"), password, QString(), QString()};
    }
    static bool apre(const QString& file, const QString& password) {
        try {
            db::Connection::OpenFile(file, password)->Close();
            return true;
        } catch (const RuntimeError&) {
            return false;
        }
    }
    // What lies beside the company's archive (its lock, log, journal, copies).
    QStringList accanto(const QString& codice) const {
        return QDir(archivi).entryList(QDir::Files | QDir::Hidden, QDir::Name).filter(codice);
    }
    // The company `codice`, its archive's and stored password "prima", worked on by a
    // second workstation running `corpo` while this one holds the company's lock and
    // changes that password to "seconda" (as a change of its registration does). The
    // second workstation, once the lock is let go; none when it did not wait.
    std::unique_ptr<SecondaPostazione> dopoUnCambioPassword(const QString& codice, const char* corpo) {
        const QString f = database(codice, QStringLiteral("DUE POSTAZIONI"), QStringLiteral("prima"));
        parametri(codice, archivi, QStringLiteral("0"), QStringLiteral("prima"));
        const QString partita = home.filePath(QStringLiteral("partita"));
        const murvex::BloccoAzienda blocco(f);
        EXPECT_TRUE(blocco.Preso());
        auto seconda = std::make_unique<SecondaPostazione>(
            QString(), corpo, QStringList{archivi, partita}, std::vector<int>{},
            QStringList{QStringLiteral("RAVO_HOME=") + home.path(),
                        QStringLiteral("RAVO_KEY_FILE=") + home.filePath(QStringLiteral("key"))});
        for (int i = 0; i < 4000 && !QFile::exists(partita); ++i) QThread::msleep(5);
        const bool attende = QFile::exists(partita) && !seconda->Finita(500);
        db::SetFilePassword(f, QStringLiteral("prima"), QStringLiteral("seconda"));
        parametri(codice, archivi, QStringLiteral("0"), QStringLiteral("seconda"));
        if (!attende) ADD_FAILURE() << "the second workstation does not wait for the first";
        return seconda;
    }
};

// The deletion: a free archive goes with its log and its registration; one another
// program holds stays (told) while its registration goes; a folder that is not there
// is told; a server company loses its registration only. Nothing is left beside.
TEST_F(RegistrazioneAziende, Eliminazione) {
    const QString libero = database(QStringLiteral("LIB"), QStringLiteral("LIBERA"), QStringLiteral("pl"));
    const QString tenuto = database(QStringLiteral("TEN"), QStringLiteral("TENUTA"));
    // Held by nobody, but its registration keeps a password the archive refuses.
    const QString altraPassword = database(QStringLiteral("PWD"), QStringLiteral("ALTRA PASSWORD"), QStringLiteral("vera"));
    parametri(QStringLiteral("PWD"), archivi, QStringLiteral("0"), QStringLiteral("sbagliata"));
    parametri(QStringLiteral("LIB"), archivi, QStringLiteral("0"), QStringLiteral("pl"));
    parametri(QStringLiteral("TEN"), archivi, QStringLiteral("0"));
    parametri(QStringLiteral("VIA"), home.filePath(QStringLiteral("altrove")), QStringLiteral("0"));
    parametri(QStringLiteral("SRV"), QString(), QStringLiteral("1"), QString(), QStringLiteral("ravo_srv"));
    {
        // Written to before: its log and journal go with it.
        const db::ConnectionPtr c = db::Connection::OpenFile(libero, QStringLiteral("pl"));
        c->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Note] = 'x'"));
        c->Close();
    }
    const db::ConnectionPtr altro = db::Connection::OpenFile(tenuto);
    altro->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Note] = 'in uso'"));
    clsAziendeFile s(QStringLiteral("Aziende"));
    struct Caso {
        const char* codice;
        QString messaggio;
        bool restaArchivio;
    };
    const Caso casi[] = {
        {"LIB", QString(), false},
        {"TEN", QStringLiteral("Archivio ") + tenuto + QStringLiteral(" in uso: non eliminato."), true},
        {"PWD",
         QStringLiteral("Archivio ") + altraPassword +
             QStringLiteral(" non eliminato: la password registrata per l'azienda non lo apre, l'archivio resta nella "
                            "sua cartella."),
         true},
        {"VIA",
         QStringLiteral("Percorso ") + home.filePath(QStringLiteral("altrove")) + QStringLiteral(" non accessibile"),
         false},
        {"SRV", QString(), false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice);
        const QString codice = QString::fromLatin1(k.codice);
        ui.messages.clear();
        EXPECT_TRUE(s.EliminaAzienda(codice));
        EXPECT_EQ(messaggi(), k.messaggio.isEmpty() ? QStringList() : QStringList{k.messaggio});
        if (!k.messaggio.isEmpty()) {
            EXPECT_EQ(ui.message(0).title, QStringLiteral("Annullamento azienda"));
        }
        EXPECT_FALSE(QFile::exists(fileParametri(codice)));
        EXPECT_EQ(QFile::exists(archivio(codice)), k.restaArchivio);
    }
    EXPECT_TRUE(accanto(QStringLiteral("LIB")).isEmpty()) << accanto(QStringLiteral("LIB")).join(' ').toStdString();
    EXPECT_TRUE(accanto(QStringLiteral("TEN")).contains(QStringLiteral("TENARCHI.MDB-wal"))) << "its log stays with it";
    EXPECT_TRUE(accanto(QStringLiteral("TEN")).filter(QStringLiteral(".lock")).isEmpty());
    altro->Close();
    // Deleted meanwhile (no parameter file): nothing to do, nothing told.
    ui.messages.clear();
    EXPECT_TRUE(s.EliminaAzienda(QStringLiteral("LIB")));
    EXPECT_TRUE(messaggi().isEmpty());
}

// A registration the system will not remove (its folder cannot be written): the
// deletion stops before the archive, told, and the company stays whole; so does the
// removal of a registration whose archive is gone.
TEST_F(RegistrazioneAziende, RegistrazioneNonRimovibile) {
    const QString f = database(QStringLiteral("FIS"), QStringLiteral("FISSA"));
    parametri(QStringLiteral("FIS"), archivi, QStringLiteral("0"));
    parametri(QStringLiteral("ORF"), archivi, QStringLiteral("0"));
    const QString cartella = home.filePath(QStringLiteral("D_AZI"));
    if (!test::Immutabile(cartella, true)) GTEST_SKIP() << "the immutable flag cannot be set here";
    struct Sblocca {
        QString c;
        ~Sblocca() { test::Immutabile(c, false); }
    } sblocca{cartella};
    clsAziendeFile s(QStringLiteral("Aziende"));
    const QString detto = QStringLiteral("Impossibile eliminare il file %1: verificare i permessi della cartella delle "
                                         "aziende. L'azienda non è stata eliminata.");
    ui.messages.clear();
    EXPECT_FALSE(s.EliminaAzienda(QStringLiteral("FIS")));
    EXPECT_EQ(messaggi(), QStringList{detto.arg(fileParametri(QStringLiteral("FIS")))});
    EXPECT_TRUE(QFile::exists(fileParametri(QStringLiteral("FIS"))));
    EXPECT_TRUE(QFile::exists(f)) << "the archive stays with its registration";
    ui.messages.clear();
    EXPECT_FALSE(s.EliminaRegistrazioneSenzaArchivio(QStringLiteral("ORF")));
    EXPECT_EQ(messaggi(), QStringList{detto.arg(fileParametri(QStringLiteral("ORF")))});
    EXPECT_TRUE(QFile::exists(fileParametri(QStringLiteral("ORF"))));
}

// The change: with the archive missing the question is asked (no: nothing written;
// yes: the registration written, its password the stored one, as no archive takes the
// typed one); with the archive there the new password is set on it and stored, the
// password that opens it asked when the stored one no longer does; a password left as
// the window showed it keeps the one stored now.
TEST_F(RegistrazioneAziende, Modifica) {
    parametri(QStringLiteral("MAN"), archivi, QStringLiteral("0"), QStringLiteral("vecchia"));
    QStringList domande;
    bool risposta = false;
    clsAziendeFile s(QStringLiteral("Visualizza/Modifica dati azienda"));
    s.ConfermaModificaSenzaArchivio = [&](const QString& domanda) {
        domande << domanda;
        return risposta;
    };
    const QStringList prima = FileTesto::LeggiRighe(fileParametri(QStringLiteral("MAN")));
    EXPECT_FALSE(
        s.ModificaAziendaJet(registrazione(QStringLiteral("MAN"), archivi + QLatin1Char('/'), QStringLiteral("nuova")),
                             QStringLiteral("vecchia")));
    EXPECT_EQ(domande, QStringList{QStringLiteral("Impossibile trovare il file ") + archivio(QStringLiteral("MAN")) +
                                   QStringLiteral(" nella directory specificata.\r\n\r\nSi desidera modificare "
                                                  "ugualmente i dati azienda?")});
    EXPECT_EQ(FileTesto::LeggiRighe(fileParametri(QStringLiteral("MAN"))), prima);
    risposta = true;
    domande.clear();
    const QString altrove = home.filePath(QStringLiteral("altrove"));
    EXPECT_TRUE(s.ModificaAziendaJet(
        registrazione(QStringLiteral("man"), altrove, QStringLiteral("nuova"), QStringLiteral("altro")),
        QStringLiteral("vecchia")));
    EXPECT_EQ(domande,
              QStringList{QStringLiteral("Attenzione il percorso ") + altrove +
                          QStringLiteral(" non è valido o accessibile.\r\n\r\nSi desidera modificarlo ugualmente?")});
    clsAziendeFile::Parametri p = clsAziendeFile::Leggi(fileParametri(QStringLiteral("MAN")));
    EXPECT_EQ(QStringList({p.cartella, p.nodo, p.tipo, p.password}),
              QStringList({altrove, QStringLiteral("ALTRO"), QStringLiteral("0"), QStringLiteral("vecchia")}));
    EXPECT_TRUE(ui.messages.empty());

    // The stored password no longer opens the archive: the right one is asked.
    const QString f = database(QStringLiteral("PRE"), QStringLiteral("PRESENTE"), QStringLiteral("vera"));
    parametri(QStringLiteral("PRE"), archivi, QStringLiteral("0"), QStringLiteral("vecchia"));
    domande.clear();
    ui.answerPassword(PasswordPromptAnswer::Ok, QStringLiteral("vera"));
    EXPECT_TRUE(s.ModificaAziendaJet(registrazione(QStringLiteral("PRE"), archivi, QStringLiteral("nuova")),
                                     QStringLiteral("vecchia")));
    EXPECT_EQ(ui.passwordPrompts.size(), 1u);
    EXPECT_TRUE(domande.isEmpty());
    EXPECT_TRUE(apre(f, QStringLiteral("nuova")));
    EXPECT_EQ(clsAziendeFile::Leggi(fileParametri(QStringLiteral("PRE"))).password, QStringLiteral("nuova"));
    EXPECT_TRUE(accanto(QStringLiteral("PRE")).filter(QStringLiteral(".lock")).isEmpty());

    // Changed meanwhile by another workstation ("nuova" to "altra"): the password the
    // window showed, left as it was, does not undo that change.
    db::SetFilePassword(f, QStringLiteral("nuova"), QStringLiteral("altra"));
    parametri(QStringLiteral("PRE"), archivi, QStringLiteral("0"), QStringLiteral("altra"));
    EXPECT_TRUE(s.ModificaAziendaJet(
        registrazione(QStringLiteral("PRE"), archivi, QStringLiteral("nuova"), QStringLiteral("nodo3")),
        QStringLiteral("nuova")));
    EXPECT_EQ(ui.passwordPrompts.size(), 1u) << "the stored password opens it";
    EXPECT_TRUE(apre(f, QStringLiteral("altra")));
    p = clsAziendeFile::Leggi(fileParametri(QStringLiteral("PRE")));
    EXPECT_EQ(QStringList({p.nodo, p.password}), QStringList({QStringLiteral("NODO3"), QStringLiteral("altra")}));
}

// A change of the archive's password stopped after each of its steps (as a kill of the
// program would), or a copy made before the password was set put back over the
// archive: the next change and the next removal of the password succeed and leave the
// archive and the registration agreeing. Only a file holding a password the
// registration does not know asks for it.
TEST_F(RegistrazioneAziende, CambioPasswordInterrottoPoiRipreso) {
    struct Fermato {};
    struct Caso {
        const char* passo;  // where the first change stops; nullptr: no change, a copy put back
        const char* nuova;  // the password that change sets
        const char* chiesta; // the password the next change asks for (nullptr: none asked)
    };
    const Caso casi[] = {
        {"password", "", nullptr},          {"password", "nuova", "nuova"}, {"registrazione", "", nullptr},
        {"registrazione", "nuova", nullptr}, {nullptr, "", nullptr},
    };
    const QString codice = QStringLiteral("CHV");
    const QString f = archivio(codice);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.passo ? c.passo : "copia rimessa");
        SCOPED_TRACE(c.nuova);
        QFile::remove(f);
        const QString copia = home.filePath(QStringLiteral("copia.mdb"));
        QFile::remove(copia);
        database(codice, QStringLiteral("CHIAVE"));
        ASSERT_TRUE(QFile::copy(f, copia));
        db::SetFilePassword(f, QString(), QStringLiteral("prima"));
        parametri(codice, archivi, QStringLiteral("0"), QStringLiteral("prima"));
        clsAziendeFile s(QStringLiteral("Visualizza/Modifica dati azienda"));
        ui.messages.clear();
        ui.passwordPrompts.clear();
        if (c.passo) {
            const QByteArray dove(c.passo);
            clsAziendeFile::Passo = [dove](const char* passo) {
                if (dove == passo) throw Fermato{};
            };
            EXPECT_THROW(s.ModificaAziendaJet(registrazione(codice, archivi, QString::fromLatin1(c.nuova)),
                                              QStringLiteral("prima")),
                         Fermato);
            clsAziendeFile::Passo = nullptr;
        } else {
            ASSERT_TRUE(QFile::remove(f));
            ASSERT_TRUE(QFile::copy(copia, f));
        }
        EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join(u'\n').toStdString();
        // The next change, from the password the window shows now, and a removal.
        for (const QString& poi : {QStringLiteral("altra"), QString()}) {
            SCOPED_TRACE(poi.toStdString());
            if (c.chiesta && !poi.isEmpty()) ui.answerPassword(PasswordPromptAnswer::Ok, QString::fromLatin1(c.chiesta));
            const QString mostrata = clsAziendeFile::Leggi(fileParametri(codice)).password;
            EXPECT_TRUE(s.ModificaAziendaJet(registrazione(codice, archivi, poi), mostrata))
                << messaggi().join(u'\n').toStdString();
            EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join(u'\n').toStdString();
            EXPECT_EQ(clsAziendeFile::Leggi(fileParametri(codice)).password, poi);
            EXPECT_EQ(db::FileHasPassword(f), !poi.isEmpty());
            EXPECT_TRUE(apre(f, poi));
            if (!poi.isEmpty()) {
                EXPECT_FALSE(apre(f, QStringLiteral("prima")));
            }
        }
        EXPECT_EQ(ui.passwordPrompts.size(), c.chiesta ? 1u : 0u);
    }
}

// A removal of the archive's key killed inside the key tool (its frames in the log, the
// record saying so): the next change of the registration asks the log's question as the
// opening does, no "Errore non gestito."; the log applied, the new key is set and the
// archive and the registration agree.
TEST_F(RegistrazioneAziende, ChiaveUccisaNelloStrumentoChiedeDelRegistro) {
    const QString codice = QStringLiteral("UCC");
    const QString f = database(codice, QStringLiteral("UCCISA"), QStringLiteral("prima"));
    parametri(codice, archivi, QStringLiteral("0"), QStringLiteral("prima"));
    {
        SecondaPostazione s(QString(), "StrumentoChiaveUcciso", {f});
        ASSERT_TRUE(s.Esito().startsWith(QStringLiteral("errore: uscita senza esito"))) << s.Esito().toStdString();
    }
    ASSERT_EQ(db::registrolog::Esame(f), db::registrolog::Esito::Incerto);
    clsAziendeFile s(QStringLiteral("Visualizza/Modifica dati azienda"));
    ui.messages.clear();
    ui.answer(vbYes);
    EXPECT_TRUE(s.ModificaAziendaJet(registrazione(codice, archivi, QStringLiteral("altra")), QStringLiteral("prima")))
        << messaggi().join(u'\n').toStdString();
    ASSERT_GE(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.message(0).prompt.startsWith(QStringLiteral("Non è possibile stabilire se il file ") + f +
                                                QStringLiteral("-wal")))
        << ui.message(0).prompt.toStdString();
    for (const QString& m : messaggi()) EXPECT_FALSE(m.contains(QLatin1String("Errore non gestito"))) << m.toStdString();
    EXPECT_EQ(clsAziendeFile::Leggi(fileParametri(codice)).password, QStringLiteral("altra"));
    EXPECT_TRUE(apre(f, QStringLiteral("altra")));
    EXPECT_FALSE(apre(f, QStringLiteral("prima")));
}

// A change of the archive's password that fails (another program is writing the
// archive) is told, reported not done, and registers the password the archive holds.
TEST_F(RegistrazioneAziende, CambioPasswordNonRiuscitoNonEFatto) {
    const QString codice = QStringLiteral("OCC");
    const QString f = database(codice, QStringLiteral("OCCUPATA"), QStringLiteral("prima"));
    parametri(codice, archivi, QStringLiteral("0"), QStringLiteral("prima"));
    const db::ConnectionPtr altro = db::Connection::OpenFile(f, QStringLiteral("prima"));
    altro->BeginTrans();
    altro->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Note] = 'in uso'"));
    clsAziendeFile s(QStringLiteral("Visualizza/Modifica dati azienda"));
    ui.messages.clear();
    EXPECT_FALSE(s.ModificaAziendaJet(registrazione(codice, archivi, QStringLiteral("nuova"), QStringLiteral("nodo7")),
                                      QStringLiteral("prima")));
    altro->RollbackTrans();
    altro->Close();
    EXPECT_EQ(messaggi().size(), 1) << messaggi().join(u'\n').toStdString();
    const clsAziendeFile::Parametri p = clsAziendeFile::Leggi(fileParametri(codice));
    EXPECT_EQ(QStringList({p.nodo, p.password}), QStringList({QStringLiteral("NODO7"), QStringLiteral("prima")}));
    EXPECT_TRUE(apre(f, QStringLiteral("prima")));
    EXPECT_FALSE(apre(f, QStringLiteral("nuova")));
}

// The same on an archive without a password whose registration still holds one (a
// copy without it put back, a change cut half-way): the failed change registers what
// the archive holds, no password, not the one the registration had.
TEST_F(RegistrazioneAziende, CambioPasswordNonRiuscitoSuUnArchivioSenzaPassword) {
    const QString codice = QStringLiteral("OCS");
    const QString f = database(codice, QStringLiteral("OCCUPATA SENZA"));
    parametri(codice, archivi, QStringLiteral("0"), QStringLiteral("prima"));
    const db::ConnectionPtr altro = db::Connection::OpenFile(f, QString());
    altro->BeginTrans();
    altro->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Note] = 'in uso'"));
    clsAziendeFile s(QStringLiteral("Visualizza/Modifica dati azienda"));
    ui.messages.clear();
    EXPECT_FALSE(s.ModificaAziendaJet(registrazione(codice, archivi, QStringLiteral("nuova")), QStringLiteral("prima")));
    altro->RollbackTrans();
    altro->Close();
    EXPECT_EQ(messaggi().size(), 1) << messaggi().join(u'\n').toStdString();
    EXPECT_EQ(clsAziendeFile::Leggi(fileParametri(codice)).password, QString());
    EXPECT_FALSE(db::FileHasPassword(f));
}

// Tells the test that the second workstation's body runs (a file named by its second argument).
bool Partita(const QStringList& argomenti) {
    QFile segnale(argomenti.value(1));
    if (!segnale.open(QIODevice::WriteOnly)) return false;
    segnale.close();
    return true;
}

// The second workstation deletes the company "DEL" once its lock is free.
RAVO_SECONDA_POSTAZIONE(EliminaDEL) {
    if (!Partita(argomenti)) return QStringLiteral("segnale non scritto");
    return clsAziendeFile(QStringLiteral("Aziende")).EliminaAzienda(QStringLiteral("DEL"))
               ? QStringLiteral("eliminata")
               : QStringLiteral("rifiutata");
}

// The second workstation changes the registration of "MOD": node "NODO2", password "terza".
RAVO_SECONDA_POSTAZIONE(ModificaMOD) {
    if (!Partita(argomenti)) return QStringLiteral("segnale non scritto");
    const clsAziendeFile::Registrazione d{
        QStringLiteral("MOD"),   QString(), argomenti.value(0), QStringLiteral("nodo2"), QStringLiteral("Admin"),
        QStringLiteral("terza"), QString(), QString()};
    return clsAziendeFile(QStringLiteral("Visualizza/Modifica dati azienda"))
                   .ModificaAziendaJet(d, QStringLiteral("prima"))
               ? QStringLiteral("modificata")
               : QStringLiteral("rifiutata");
}

// While the first workstation holds the company's lock and changes the archive's
// password, a second one deleting the company waits, then opens the archive with the
// password stored now and removes it with its registration.
TEST_F(RegistrazioneAziende, DuePostazioniEliminazioneDopoUnCambioPassword) {
    const std::unique_ptr<SecondaPostazione> seconda = dopoUnCambioPassword(QStringLiteral("DEL"), "EliminaDEL");
    EXPECT_EQ(seconda->Esito(), QStringLiteral("eliminata"));
    EXPECT_TRUE(seconda->Messaggi().isEmpty()) << seconda->Messaggi().join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(fileParametri(QStringLiteral("DEL"))));
    EXPECT_TRUE(accanto(QStringLiteral("DEL")).isEmpty()) << accanto(QStringLiteral("DEL")).join(' ').toStdString();
}

// While the first workstation holds the company's lock and changes the archive's
// password, a second one changing the registration waits, then sets its password
// over the one stored now: the archive and the registration agree.
TEST_F(RegistrazioneAziende, DuePostazioniModificanoLaStessaAzienda) {
    const std::unique_ptr<SecondaPostazione> seconda = dopoUnCambioPassword(QStringLiteral("MOD"), "ModificaMOD");
    EXPECT_EQ(seconda->Esito(), QStringLiteral("modificata"));
    EXPECT_TRUE(seconda->Messaggi().isEmpty()) << seconda->Messaggi().join(u'\n').toStdString();
    EXPECT_TRUE(apre(archivio(QStringLiteral("MOD")), QStringLiteral("terza")));
    const clsAziendeFile::Parametri p = clsAziendeFile::Leggi(fileParametri(QStringLiteral("MOD")));
    EXPECT_EQ(p.password, QStringLiteral("terza"));
    EXPECT_EQ(p.nodo, QStringLiteral("NODO2"));
}

} // namespace

namespace registrazioneaziende_uccisa {

// The deletion of "KIL", killed at the step given.
RAVO_SECONDA_POSTAZIONE(EliminaKILUccisa) {
    const QByteArray dove = argomenti.value(0).toLatin1();
    clsAziendeFile::Passo = [dove](const char* passo) {
        if (dove == passo) ::_exit(9);
    };
    clsAziendeFile(QStringLiteral("Aziende")).EliminaAzienda(QStringLiteral("KIL"));
    return QStringLiteral("non uccisa");
}

// A deletion killed at each step never leaves the archive under the company's name
// without its registration: what it leaves is the whole company's registration with
// a hidden archive, which the deletion done again removes, or only the hidden
// archive (and key), which the next creation of the code removes. The new company is
// a new one: the deleted one's password is never asked and its data never come back.
TEST_F(RegistrazioneAziende, EliminazioneUccisaAOgniPassoPoiRipetuta) {
    const QString f = archivio(QStringLiteral("KIL"));
    const QString chiave = SegretiAzienda::PercorsoChiave(QStringLiteral("KIL"));
    const QStringList ambiente{QStringLiteral("RAVO_HOME=") + home.path(),
                               QStringLiteral("RAVO_KEY_FILE=") + home.filePath(QStringLiteral("key"))};
    for (const char* dove : {"nascosto", "registrazione", "chiave"}) {
        SCOPED_TRACE(dove);
        database(QStringLiteral("KIL"), QStringLiteral("LKA SRL"), QStringLiteral("vecchia"));
        parametri(QStringLiteral("KIL"), archivi, QStringLiteral("0"), QStringLiteral("vecchia"));
        ASSERT_TRUE(
            ScritturaFile::Scrivi(chiave, QByteArray(32, 'k'), nullptr, ScritturaFile::Destinazione::FileAzienda));
        {
            SecondaPostazione seconda(QString(), "EliminaKILUccisa", {QString::fromLatin1(dove)}, std::vector<int>{},
                                      ambiente);
            EXPECT_NE(seconda.Esito(), QStringLiteral("non uccisa"));
        }
        EXPECT_FALSE(QFile::exists(f)) << "the archive leaves its name first";
        const bool registrata = qstrcmp(dove, "nascosto") == 0;
        EXPECT_EQ(QFile::exists(fileParametri(QStringLiteral("KIL"))), registrata);
        // Beside it also the lock file of the killed process, which the next holder removes.
        QStringList lasciati = accanto(QStringLiteral("KIL"));
        lasciati.removeAll(QStringLiteral(".KILARCHI.MDB.lock"));
        EXPECT_EQ(lasciati, QStringList{QStringLiteral(".KILARCHI.MDB.eliminazione")}) << lasciati.join(' ').toStdString();

        ui.messages.clear();
        clsAziendeFile s(QStringLiteral("Aziende"));
        if (registrata) {
            // Listed still: deleted again, whole.
            EXPECT_TRUE(s.EliminaAzienda(QStringLiteral("KIL")));
            EXPECT_FALSE(QFile::exists(fileParametri(QStringLiteral("KIL"))));
            EXPECT_TRUE(accanto(QStringLiteral("KIL")).isEmpty()) << accanto(QStringLiteral("KIL")).join(' ').toStdString();
            EXPECT_FALSE(QFile::exists(chiave));
            EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join(u'\n').toStdString();
            continue;
        }
        // A new company of the code, with the deleted one's database password.
        clsAziendeFile::NuovaAzienda d{{QStringLiteral("KIL"), QString(), archivi, QStringLiteral("nodo1"),
                                        QStringLiteral("Admin"), QStringLiteral("vecchia"), QString(), QString()},
                                       QString()};
        ASSERT_TRUE(s.CreaNuovaAziendaJet(d)) << messaggi().join(u'\n').toStdString();
        EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join(u'\n').toStdString();
        EXPECT_TRUE(ui.passwordPrompts.empty()) << "the deleted company's password is not asked";
        const db::ConnectionPtr c = db::Connection::OpenFile(f, QStringLiteral("vecchia"));
        EXPECT_NE(vb::AsText(c->Scalar(QStringLiteral("SELECT [Ragione Sociale] FROM [Tabella Azienda]"))),
                  QStringLiteral("LKA SRL"));
        c->Close();
        EXPECT_FALSE(QFile::exists(chiave)) << "the deleted company's key goes with it";
        EXPECT_FALSE(accanto(QStringLiteral("KIL")).contains(QStringLiteral(".KILARCHI.MDB.eliminazione")));
        ASSERT_TRUE(s.EliminaAzienda(QStringLiteral("KIL")));
    }
    EXPECT_TRUE(accanto(QStringLiteral("KIL")).isEmpty()) << accanto(QStringLiteral("KIL")).join(' ').toStdString();
}

// A deletion killed once its registration went, then the deletion of that code again:
// its hidden archive and the company's key go, nothing of the company is left, and no
// other company's files are touched.
TEST_F(RegistrazioneAziende, EliminazioneUccisaDopoLaRegistrazioneRipetuta) {
    const QString chiave = SegretiAzienda::PercorsoChiave(QStringLiteral("KIL"));
    const QString altra = database(QStringLiteral("ALT"), QStringLiteral("ALTRA SRL"));
    parametri(QStringLiteral("ALT"), archivi, QStringLiteral("0"));
    database(QStringLiteral("KIL"), QStringLiteral("LKA SRL"), QStringLiteral("vecchia"));
    parametri(QStringLiteral("KIL"), archivi, QStringLiteral("0"), QStringLiteral("vecchia"));
    ASSERT_TRUE(ScritturaFile::Scrivi(chiave, QByteArray(32, 'k'), nullptr, ScritturaFile::Destinazione::FileAzienda));
    {
        SecondaPostazione seconda(QString(), "EliminaKILUccisa", {QStringLiteral("registrazione")}, std::vector<int>{},
                                  QStringList{QStringLiteral("RAVO_HOME=") + home.path(),
                                              QStringLiteral("RAVO_KEY_FILE=") + home.filePath(QStringLiteral("key"))});
        EXPECT_NE(seconda.Esito(), QStringLiteral("non uccisa"));
    }
    ASSERT_FALSE(QFile::exists(fileParametri(QStringLiteral("KIL"))));
    ASSERT_TRUE(accanto(QStringLiteral("KIL")).contains(QStringLiteral(".KILARCHI.MDB.eliminazione")));
    ASSERT_TRUE(QFile::exists(chiave));
    const QStringList altre = accanto(QStringLiteral("ALT"));
    ui.messages.clear();
    EXPECT_TRUE(clsAziendeFile(QStringLiteral("Aziende")).EliminaAzienda(QStringLiteral("KIL")));
    EXPECT_TRUE(accanto(QStringLiteral("KIL")).isEmpty()) << accanto(QStringLiteral("KIL")).join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(chiave));
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join(u'\n').toStdString();
    EXPECT_EQ(accanto(QStringLiteral("ALT")), altre);
    EXPECT_TRUE(apre(altra, QString()));
}

// A whole deletion takes the key with the archive; a registration whose archive is
// gone all the same (removed by hand) is deleted on request, unless the archive came
// back meanwhile, and a hidden archive a stopped deletion left beside it goes too.
TEST_F(RegistrazioneAziende, EliminazioneConChiaveERegistrazioneSenzaArchivio) {
    const QString chiave = SegretiAzienda::PercorsoChiave(QStringLiteral("KIL"));
    const QString f = database(QStringLiteral("KIL"), QStringLiteral("LKA SRL"));
    parametri(QStringLiteral("KIL"), archivi, QStringLiteral("0"));
    ASSERT_TRUE(ScritturaFile::Scrivi(chiave, QByteArray(32, 'k'), nullptr, ScritturaFile::Destinazione::FileAzienda));
    clsAziendeFile s(QStringLiteral("Aziende"));
    ASSERT_TRUE(s.EliminaAzienda(QStringLiteral("KIL")));
    EXPECT_FALSE(QFile::exists(chiave));
    EXPECT_TRUE(accanto(QStringLiteral("KIL")).isEmpty()) << accanto(QStringLiteral("KIL")).join(' ').toStdString();

    database(QStringLiteral("KIL"), QStringLiteral("LKA SRL"));
    parametri(QStringLiteral("KIL"), archivi, QStringLiteral("0"));
    EXPECT_FALSE(s.EliminaRegistrazioneSenzaArchivio(QStringLiteral("KIL"))) << "its archive is there";
    EXPECT_TRUE(QFile::exists(fileParametri(QStringLiteral("KIL"))));
    ASSERT_TRUE(QFile::rename(f, murvex::FileAccantoAzienda(f, ".eliminazione")));
    EXPECT_TRUE(s.EliminaRegistrazioneSenzaArchivio(QStringLiteral("KIL")));
    EXPECT_FALSE(QFile::exists(fileParametri(QStringLiteral("KIL"))));
    EXPECT_TRUE(accanto(QStringLiteral("KIL")).isEmpty()) << accanto(QStringLiteral("KIL")).join(' ').toStdString();
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join(u'\n').toStdString();
}

} // namespace registrazioneaziende_uccisa
