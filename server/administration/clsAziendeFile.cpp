// The registrations and files of the companies; see clsAziendeFile.h.
#include "administration/clsAziendeFile.h"
#include "core/FileTesto.h"
#include "core/ProgramFolder.h"
#include "core/RegistroLogAzienda.h"
#include "core/SegretiAzienda.h"
#include "core/clsUtenti.h"
#include "core/modComuniRavo.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/sqlite/FilePassword.h"
#include "db/sqlite/PortaArchivi.h"
#include "db/sqlite/RegistroLog.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include "runtime/VbRuntime.h"
#include "standardtables/clsCaricaTabelleStandard.h"
#include "ui/UserInterface.h"
#include <QDir>
#include <cerrno>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace ravo {

namespace mcs = modComuniRavo;

QString clsAziendeFile::Percorso(const QString& s) {
    QString p = s.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return mcs::TogliBarraFinale(p);
}

QString clsAziendeFile::CartellaDAzi() {
    return ProgramFolder() + QStringLiteral("/D_AZI");
}

QString clsAziendeFile::FileParametri(const QString& codice) {
    return FileTesto::TrovaFile(CartellaDAzi(), codice + QStringLiteral("PARAM.INI"));
}

clsAziendeFile::Parametri clsAziendeFile::Leggi(const QString& file) {
    Parametri p;
    const QStringList r = FileTesto::LeggiRighe(file);
    if (QFileInfo(file).size() == 0) return p;
    p.vuoto = false;
    auto riga = [&r](int n) { return n <= r.size() ? r.at(n - 1).trimmed() : QString(); };
    p.comuni = riga(2);
    p.cartella = riga(4);
    p.nodo = riga(6);
    p.tipo = riga(8);
    p.utente = riga(10);
    p.password = mcs::DecodificaPasswordDatabase(riga(12));
    p.server = riga(14);
    p.database = riga(16);
    return p;
}

QString clsAziendeFile::Database(const QString& cartella, const QString& codice) {
    return Percorso(cartella) + QLatin1Char('/') + codice + QStringLiteral("ARCHI.MDB");
}

QString clsAziendeFile::Prototipo() {
    return ProgramFolder() + QStringLiteral("/Ravo.mdb");
}

void clsAziendeFile::avvisa(const QString& testo, const QString& titolo) const {
    Beep();
    MsgBox(testo, vbExclamation, titolo.isEmpty() ? m_titolo : titolo);
}

namespace {

bool StessoFile(const QString& a, const QString& b) {
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

// Why the name an archive just took is not sure to last on the disk (its folder's
// entries not synced), "" when it is.
QString NomeNonSulDisco(const QString& archivio) {
    const QString cartella = QFileInfo(archivio).absolutePath();
    const int e = ScritturaFile::Sincronizza(cartella);
    if (e == 0 || e == EINVAL || e == EROFS) return {};
    return QStringLiteral("il nome dell'archivio nella cartella %1 non è stato registrato sul disco (%2).")
        .arg(QDir::toNativeSeparators(cartella), ScritturaFile::CausaErrore(e));
}

QString InLavorazione(const QString& target) {
    return QStringLiteral("L'archivio azienda ") + target +
           QStringLiteral(" è in lavorazione su un'altra postazione, riprovare più tardi.");
}

// A registration (parameter file) the system would not remove: the folder's permissions.
QString NonRimossa(const QString& file) {
    return QStringLiteral("Impossibile eliminare il file ") + file +
           QStringLiteral(": verificare i permessi della cartella delle aziende. L'azienda non è stata eliminata.");
}

// Hidden files beside a company's archive: the one a deletion puts out of the way
// before it removes it, and the one a duplication makes whole before it takes the name.
QString InEliminazione(const QString& target) { return murvex::FileAccantoAzienda(target, ".eliminazione"); }
// A company made from another file (the prototype, a model, the company duplicated)
// gets an id of its own: the copy kept its source's, which the record of a log names,
// so a log of the source with its record beside the copy would pass for the copy's.
void IdProprio(const QString& archivio, const QString& password) {
    db::ConnectionPtr cn = db::Connection::OpenFile(archivio, password);
    cn->Execute(QStringLiteral("PRAGMA application_id = %1").arg(qint32(db::registrolog::NuovoId())));
    cn->Close();
}

// Whether the password the registration keeps is refused by the archive (not held by
// anybody: then the archive is not "in use").
bool PasswordNonApre(const QString& archivio, const QString& password) {
    try {
        db::Connection::OpenFile(archivio, password)->Close();
        return false;
    } catch (const RuntimeError& e) {
        return e.Number() == db::dberr::WrongPassword;
    }
}

QString InDuplicazione(const QString& target) { return murvex::FileAccantoAzienda(target, ".duplicazione"); }

// Under the company's lock: what a stopped deletion or duplication of the company left
// beside its archive. A deletion's archive takes the company's key with it.
void RimuoviLavoriInterrotti(const QString& target, const QString& codice) {
    if (QFileInfo::exists(InEliminazione(target))) {
        QFile::remove(SegretiAzienda::PercorsoChiave(codice));
        murvex::RimuoviArchivioEAccessori(InEliminazione(target));
    }
    murvex::RimuoviArchivioEAccessori(InDuplicazione(target));
    murvex::RimuoviArchivioEAccessori(murvex::FileAccantoAzienda(target, ".creazione"));
    // Copies into the company's own name only while it has none: a restore of an
    // archive there may be writing its copy beside it.
    if (!QFileInfo::exists(target)) murvex::RimuoviResiduiCopia(target);
    for (const QString& f : {InDuplicazione(target), murvex::FileAccantoAzienda(target, ".creazione")})
        murvex::RimuoviResiduiCopia(f);
}

// A deletion stopped once its registration went leaves its hidden archive (and the
// company's key) in a folder no registration of the code names any more: looked for
// in the program's archives folder and in every folder a registration names, each
// under the company's lock, and removed unless a company of the code exists again.
void RimuoviEliminazioneSenzaRegistrazione(const QString& codice) {
    QStringList cartelle{ProgramFolder() + QStringLiteral("/ARCHIVI")};
    const QDir dazi(clsAziendeFile::CartellaDAzi());
    for (const QString& nome : dazi.entryList({QStringLiteral("*PARAM.INI")}, QDir::Files)) {
        const clsAziendeFile::Parametri p = clsAziendeFile::Leggi(dazi.filePath(nome));
        if (!p.vuoto && p.tipo == QLatin1String("0")) cartelle << clsAziendeFile::Percorso(p.cartella);
    }
    cartelle.removeDuplicates();
    for (const QString& cartella : std::as_const(cartelle)) {
        const QString database = clsAziendeFile::Database(cartella, codice);
        if (!QFileInfo::exists(InEliminazione(database))) continue;
        const murvex::BloccoAzienda blocco(database);
        if (!blocco.Preso() || QFileInfo::exists(clsAziendeFile::FileParametri(codice))) continue;
        RimuoviLavoriInterrotti(database, codice);
    }
}

} // namespace

std::function<void(const char* passo)> clsAziendeFile::Passo;

void clsAziendeFile::passo(const char* passo) {
    if (Passo) Passo(passo);
}

bool clsAziendeFile::NuovoArchivioDalPrototipo(const NuovaAzienda& dati) {
    const QString modello = dati.modello.trimmed();
    if (QFileInfo::exists(Database(dati.cartella, dati.codice.trimmed().toUpper()))) return false;
    return modello.isEmpty() || !mcs::EsisteFile(modello) || StessoFile(modello, Prototipo());
}

bool clsAziendeFile::CreaNuovaAziendaJet(NuovaAzienda& dati) {
    const QString codice = dati.codice.trimmed().toUpper();
    dati.cartella = Percorso(dati.cartella);
    dati.archiviComuni = Percorso(dati.archiviComuni);
    const auto giaCodificata = [&] {
        if (!QFileInfo::exists(FileParametri(codice))) return false;
        avvisa(QStringLiteral("Azienda ") + codice + QStringLiteral(" gia' codificata"));
        return true;
    };
    if (giaCodificata()) return false;
    // A new archive made from the prototype has no users: its Supervisore gets a
    // password now, asked before anything is written (Annulla creates nothing).
    QString passwordSupervisore;
    if (ChiediPasswordSupervisore && NuovoArchivioDalPrototipo(dati) && !ChiediPasswordSupervisore(passwordSupervisore))
        return false;
    QString cartella = dati.cartella;
    mcs::CreaCartella(cartella);
    const QString target = Database(cartella, codice);
    const QString prototipo = Prototipo();
    // One workstation at a time makes the company's file: another creating the same
    // company waits here and then finds the file made.
    const murvex::BloccoAzienda blocco(target);
    if (!blocco.Preso()) {
        avvisa(InLavorazione(target));
        return false;
    }
    // Created by the workstation this one waited for: its file is not touched.
    if (giaCodificata()) return false;
    // Never adopted: an archive a deletion or duplication of the code did not finish.
    RimuoviLavoriInterrotti(target, codice);
    clsMurvex murvex;
    QString password = dati.password;
    bool offri = false;
    bool creato = false;
    // Recorded as aligned only when the alignment ran whole (a copy of the prototype
    // is aligned already): otherwise the next opening aligns what is missing.
    bool allineato = false;
    bool nonAllineato = false; // a model's copy whose alignment failed
    if (QFileInfo::exists(target)) {
        // An archive already there is registered as it is.
        if (!murvex.VerificaPasswordDB(target, password)) {
            avvisa(QStringLiteral("Attenzione l'archivio azienda ") + QFileInfo(target).fileName() +
                   QStringLiteral(" è già esistente, ma ha una password diversa da quella immessa.\r\n"
                                  "E' necessario immettere la password di amministrazione del database corretta."));
            if (!murvex.RichiediPasswordDB(target, password)) {
                return false;
            }
            dati.password = password;
        }
        avvisa(QStringLiteral("L'archivio azienda ") + target +
               QStringLiteral(" è già esistente,\r\nAggiornato il riferimento ad esso.\r\n\r\n"
                              "(Cancellare il file manualmente per forzarne la ricreazione)"));
        // Local archives only: an alignment over a network file system is not safe.
        if (!SuFileSystemDiRete(target)) {
            if (murvex.EseguiAllineamentoArchivi(MsgBar, prototipo, target, password))
                offri = allineato = true;
            else
                // The alignment named its cause; held by another only when it was.
                avvisa(QString::fromUtf8(murvex.AllineamentoBloccato
                                          ? "A causa degli archivi bloccati da un'altro utente non è stato possibile "
                                            "eseguire il loro riallineamento e l'eventuale inserimento delle tabelle "
                                            "standard, si consiglia di eseguire le due operazioni manualmente."
                                          : "Non è stato possibile eseguire il riallineamento degli archivi e "
                                            "l'eventuale inserimento delle tabelle standard, si consiglia di eseguire "
                                            "le due operazioni manualmente."));
        }
    } else {
        const QString modello = dati.modello.trimmed();
        const bool daModello = !modello.isEmpty() && mcs::EsisteFile(modello);
        const QString sorgente = daModello ? modello : prototipo;
        // A file the program holds beside an open company is never opened as a model.
        if (const QString rifiuto = db::porta::Rifiuto(sorgente); !rifiuto.isEmpty()) {
            avvisa(rifiuto);
            return false;
        }
        QString passwordModello;
        if (daModello && murvex.PresentePasswordInDB(sorgente) &&
            !murvex.RichiediPasswordDB(sorgente, passwordModello)) {
            return false;
        }
        // Made whole under a name no registration looks at, then put in place in one
        // rename: an archive under the company's name is always one a creation finished.
        const QString lavoro = murvex::FileAccantoAzienda(target, ".creazione");
        // Under the lock nobody else makes this file: what is there a creation left unfinished.
        murvex::RimuoviArchivioEAccessori(lavoro);
        const bool dalPrototipo = !daModello || StessoFile(sorgente, prototipo);
        try {
            QString errore;
            if (!murvex::CopiaArchivio(sorgente, passwordModello, lavoro, false, &errore)) {
                avvisa(errore.isEmpty() ? QStringLiteral("Errore. File non copiato.") : errore);
                return false;
            }
            passo("copia");
            if (!murvex.ImpostaPasswordDB(lavoro, passwordModello, password)) {
                murvex::RimuoviArchivioEAccessori(lavoro);
                return false;
            }
            IdProprio(lavoro, password);
            passo("password");
            // A copy of the prototype is aligned already.
            allineato = dalPrototipo;
            if (!dalPrototipo) {
                // A failure is said once the company is made: it is not to be made again.
                murvex.TaciErroreAllineamento = true;
                offri = allineato = murvex.EseguiAllineamentoArchivi(MsgBar, prototipo, lavoro, password);
                murvex.TaciErroreAllineamento = false;
                nonAllineato = !allineato;
            }
            if (dalPrototipo && !passwordSupervisore.isEmpty()) {
                try {
                    db::ConnectionPtr nuova = db::Connection::OpenFile(lavoro, password);
                    clsUtenti utenti;
                    utenti.cn = nuova;
                    utenti.Salva_Record(Variant(QStringLiteral("Supervisore")), Variant(passwordSupervisore),
                                        Variant(qint32(0)), Variant(qint32(0)));
                    nuova->Close();
                } catch (const RuntimeError& e) {
                    murvex::RimuoviArchivioEAccessori(lavoro);
                    avvisa(QStringLiteral("Impossibile impostare la password del Supervisore: ") + e.Description());
                    return false;
                }
            }
            passo("supervisore");
        } catch (const RuntimeError& e) {
            murvex::RimuoviArchivioEAccessori(lavoro);
            avvisa(QStringLiteral("Creazione dell'archivio ") + target + QStringLiteral(" non riuscita: ") +
                   e.Description());
            return false;
        }
        const QString allineamento = murvex::AllineatoA(lavoro);
        if (!murvex::RinominaSenzaSostituire(lavoro, target)) {
            murvex::RimuoviArchivioEAccessori(lavoro);
            avvisa(QStringLiteral("Creazione dell'archivio ") + target +
                   QStringLiteral(" non riuscita: impossibile dargli il suo nome."));
            return false;
        }
        // The name on the disk before the company is registered on it.
        if (const QString causa = NomeNonSulDisco(target); !causa.isEmpty()) {
            if (!murvex::RinominaSenzaSostituire(target, lavoro)) murvex::RimuoviArchivioEAccessori(target);
            murvex::RimuoviArchivioEAccessori(lavoro);
            avvisa(QStringLiteral("Creazione dell'archivio ") + target + QStringLiteral(" non riuscita: ") + causa);
            return false;
        }
        // What the alignment recorded of the working name belongs to the company's file.
        if (!allineamento.isEmpty()) murvex::RegistraAllineamento(target, allineamento);
        murvex::RimuoviArchivioEAccessori(lavoro);
        creato = true;
    }
    if (offri) offriTabelleStandard(target, password);
    Clessidra clessidra;
    // A code taken meanwhile by another workstation is not written over.
    if (giaCodificata()) return false;
    try {
        salva(dati, cartella, "0", password);
    } catch (const RuntimeError& e) {
        // Not registered: the archive made here goes too, so a retry makes it anew.
        if (creato) murvex::RimuoviArchivioEAccessori(target);
        avvisa(QStringLiteral("Impossibile registrare l'azienda ") + codice + QStringLiteral(": ") + e.Description());
        return false;
    }
    if (allineato) murvex.AggiornaInfoUltimoAllineamento(MsgBar, prototipo, target);
    if (nonAllineato)
        avvisa((murvex.MessaggioAllineamento.isEmpty() ? QString() : murvex.MessaggioAllineamento + QStringLiteral("\r\n\r\n")) +
               QStringLiteral("L'azienda ") + codice +
               QStringLiteral(" è stata creata dal modello, ma i suoi archivi non sono stati allineati al prototipo: "
                              "non occorre ripetere la creazione, l'allineamento sarà proposto alla prossima apertura "
                              "dell'azienda."));
    return true;
}

void clsAziendeFile::offriTabelleStandard(const QString& database, const QString& password) const {
    if (!CaricaTabelleStandard) return;
    bool vuote = false;
    try {
        clsGestioneAziende gestione;
        vuote = gestione.PianoDeiContiVuotoJet(Variant(database), Variant(password)) &&
                gestione.CausaliContabiliVuoteJet(Variant(database), Variant(password));
    } catch (const RuntimeError& e) {
        // Said, no offer; the creation goes on.
        avvisa(e.Description());
        return;
    }
    if (!vuote) return;
    Beep();
    if (MsgBox(QStringLiteral("Attenzione le tabelle contabili risultano vuote, si desidera caricare le tabelle "
                              "contabili standard?"),
               vbYesNo + vbQuestion, m_titolo) != vbYes)
        return;
    CaricaTabelleStandard(database, password);
}

bool clsAziendeFile::DuplicaAziendaJet(const QString& sorgente, const QString& nuovo) {
    const auto giaCodificata = [&] {
        if (!QFileInfo::exists(FileParametri(nuovo))) return false;
        avvisa(QStringLiteral("Azienda ") + nuovo + QStringLiteral(" già codificata, impossibile continuare."));
        return true;
    };
    const Parametri p = Leggi(FileParametri(sorgente));
    const QString cartella = Percorso(p.cartella);
    const QString origine = Database(cartella, sorgente), target = Database(cartella, nuovo);
    const QString lavoro = InDuplicazione(target);
    // A duplication stopped after its registration: the code is free again once what
    // it made is gone (its archive never took the company's name).
    const auto registrataDaUnaInterrotta = [&] {
        if (!QFileInfo::exists(FileParametri(nuovo))) return false;
        const Parametri n = Leggi(FileParametri(nuovo));
        return !n.vuoto && n.tipo == QLatin1String("0") && Database(n.cartella, nuovo) == target &&
               !QFileInfo::exists(target) && QFileInfo::exists(lavoro);
    };
    if (!registrataDaUnaInterrotta() && giaCodificata()) return false;
    // Held to the end: a second duplication under the same code waits, then finds it registered.
    const murvex::BloccoAzienda blocco(target);
    if (!blocco.Preso()) {
        avvisa(InLavorazione(target));
        return false;
    }
    if (registrataDaUnaInterrotta() && !QFile::remove(FileParametri(nuovo))) {
        avvisa(NonRimossa(FileParametri(nuovo)));
        return false;
    }
    if (giaCodificata()) return false;
    if (!mcs::EsisteFile(origine)) {
        avvisa(QStringLiteral("File di archivio ") + origine + QStringLiteral(" non trovato, impossibile continuare."));
        return false;
    }
    if (QFileInfo::exists(target)) {
        avvisa(QStringLiteral("Il file di archivio ") + target +
               QStringLiteral(" è già esistente, impossibile continuare."));
        return false;
    }
    RimuoviLavoriInterrotti(target, nuovo);
    Clessidra clessidra;
    // Made whole under a hidden name, through the engine while the company may stay
    // open (its log's pages come too); it takes the company's name last, once its
    // logo, its key and its registration are written: a stop at any step leaves no
    // archive under the new code's name.
    QString errore;
    if (!murvex::CopiaArchivio(origine, p.password, lavoro, false, &errore)) {
        avvisa(errore.isEmpty() ? QStringLiteral("Errore. File non copiato.") : errore);
        return false;
    }
    QStringList fatti;
    bool registrata = false;
    const auto rinuncia = [&](const QString& causa) {
        if (registrata) QFile::remove(FileParametri(nuovo));
        for (const QString& f : std::as_const(fatti)) QFile::remove(f);
        murvex::RimuoviArchivioEAccessori(lavoro);
        avvisa(QStringLiteral("Azienda %1 non duplicata. ").arg(nuovo) + causa);
        return false;
    };
    QString causa;
    try {
        IdProprio(lavoro, p.password);
        passo("copia");
        const QString logo = cartella + QLatin1Char('/') + nuovo + QStringLiteral("logo.img");
        if (!QFileInfo::exists(logo)) {
            QString da = cartella + QLatin1Char('/') + sorgente + QStringLiteral("logo.img");
            if (!QFileInfo::exists(da)) da = ProgramFolder() + QLatin1Char('/') + sorgente + QStringLiteral("logo.img");
            if (QFileInfo::exists(da)) {
                if (!ScritturaFile::Copia(da, logo, &causa)) return rinuncia(causa);
                fatti << logo;
            }
        }
        passo("logo");
        // The copy's protected values are readable only with the source's key. A key
        // under the new code belongs to no company (the code is not registered, it has
        // no archive): the source's takes its place.
        const QString chiave = SegretiAzienda::PercorsoChiave(sorgente),
                      chiaveNuova = SegretiAzienda::PercorsoChiave(nuovo);
        if (QFileInfo::exists(chiave)) {
            if (!ScritturaFile::Copia(chiave, chiaveNuova, &causa, ScritturaFile::Destinazione::FileAzienda))
                return rinuncia(causa);
            fatti << chiaveNuova;
            QFile::setPermissions(chiaveNuova, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } else {
            QFile::remove(chiaveNuova);
        }
        passo("chiave");
        registrata = true;
        mcs::SalvaParametriAzienda(Variant(nuovo), Variant(p.comuni), Variant(p.cartella), Variant(p.nodo),
                                   Variant(p.tipo), Variant(p.utente), Variant(p.password), Variant(p.server),
                                   Variant(p.database));
        passo("registrazione");
    } catch (const RuntimeError& e) {
        return rinuncia(e.Description());
    }
    if (!murvex::RinominaSenzaSostituire(lavoro, target))
        return rinuncia(QStringLiteral("Impossibile dare all'archivio il nome ") + target + QLatin1Char('.'));
    // The name on the disk before the duplicate is reported made.
    if (const QString c = NomeNonSulDisco(target); !c.isEmpty()) {
        if (!murvex::RinominaSenzaSostituire(target, lavoro)) murvex::RimuoviArchivioEAccessori(target);
        return rinuncia(c);
    }
    murvex::RimuoviArchivioEAccessori(lavoro);
    clsMurvex murvex;
    murvex.AggiornaInfoUltimoAllineamento(MsgBar, Prototipo(), target);
    return true;
}

void clsAziendeFile::salva(const Registrazione& dati, const QString& cartella, const char* tipo,
                           const QString& password) const {
    mcs::SalvaParametriAzienda(Variant(dati.codice.trimmed().toUpper()), Variant(dati.archiviComuni), Variant(cartella),
                               Variant(dati.nodoID), Variant(QString::fromLatin1(tipo)), Variant(dati.utenteDB),
                               Variant(password), Variant(dati.nomeServer), Variant(dati.nomeDatabase));
}

bool clsAziendeFile::CreaNuovaAziendaSql(const Registrazione& dati) {
    const QString codice = dati.codice.trimmed().toUpper();
    if (QFileInfo::exists(FileParametri(codice))) {
        avvisa(QStringLiteral("Azienda ") + codice + QStringLiteral(" gia' codificata"));
        return false;
    }
    salva(dati, dati.cartella, "1", dati.password);
    return true;
}

void clsAziendeFile::ModificaAziendaSql(const Registrazione& dati) {
    salva(dati, dati.cartella, "1", dati.password);
}

bool clsAziendeFile::ModificaAziendaJet(const Registrazione& dati, const QString& passwordCaricata) {
    const QString cartella = Percorso(dati.cartella);
    const QString codice = dati.codice.trimmed().toUpper();
    const QString database = Database(cartella, codice);
    const bool esisteCartella = mcs::EsisteCartella(cartella);
    if (!esisteCartella || !mcs::EsisteFile(database)) {
        const QString domanda =
            esisteCartella
                ? QStringLiteral("Impossibile trovare il file ") + database +
                      QStringLiteral(
                          " nella directory specificata.\r\n\r\nSi desidera modificare ugualmente i dati azienda?")
                : QStringLiteral("Attenzione il percorso ") + cartella +
                      QStringLiteral(" non è valido o accessibile.\r\n\r\nSi desidera modificarlo ugualmente?");
        if (!ConfermaModificaSenzaArchivio || !ConfermaModificaSenzaArchivio(domanda)) return false;
    }
    // A folder that is not there holds no archive to guard.
    std::optional<murvex::BloccoAzienda> blocco;
    if (esisteCartella) {
        blocco.emplace(database);
        if (!blocco->Preso()) {
            avvisa(InLavorazione(database));
            return false;
        }
    }
    // Under the lock, the registration as it is now: another workstation may have
    // deleted the company or changed its password meanwhile.
    const QString file = FileParametri(codice);
    if (!QFileInfo::exists(file)) {
        avvisa(QStringLiteral("Azienda ") + codice + QStringLiteral(" eliminata da un'altra postazione."));
        return false;
    }
    QString salvata = Leggi(file).password;
    bool cambiata = true;
    if (mcs::EsisteFile(database)) {
        const QString nuova = dati.password == passwordCaricata ? salvata : dati.password;
        // A change or removal of the key killed inside the key tool leaves its frames in
        // the log with a record that proves nothing: asked about as the opening asks, before
        // the key tool would refuse the log.
        if (!DecidiRegistroLog(database, salvata, m_titolo)) return false;
        clsMurvex murvex;
        QString password = salvata;
        if (!murvex.VerificaPasswordDB(database, password) && !murvex.RichiediPasswordDB(database, password))
            return false;
        if (murvex.ImpostaPasswordDB(database, password, nuova)) {
            salvata = nuova;
        } else {
            // A failed change (told: the file in use, a full disk) registers what the file
            // holds: the password that opened it, or none when it has none.
            cambiata = false;
            salvata = password;
            try {
                if (!db::FileHasPassword(database)) salvata.clear();
            } catch (const RuntimeError&) {
            }
        }
        passo("password");
    }
    salva(dati, cartella, "0", salvata);
    passo("registrazione");
    return cambiata;
}

bool clsAziendeFile::EliminaAzienda(const QString& codice) {
    const QString titolo = QStringLiteral("Annullamento azienda");
    const QString file = FileParametri(codice);
    for (;;) {
        // Gone already: another workstation deleted it, or a deletion stopped after
        // the registration, whose hidden archive goes now.
        if (!QFileInfo::exists(file)) {
            RimuoviEliminazioneSenzaRegistrazione(codice);
            return true;
        }
        const Parametri p = Leggi(file);
        // A server company: the database on the server stays.
        if (p.tipo == QLatin1String("1")) {
            QFile::remove(file);
            return true;
        }
        const QString cartella = Percorso(p.cartella);
        if (!mcs::EsisteCartella(cartella)) {
            avvisa(QStringLiteral("Percorso ") + p.cartella + QStringLiteral(" non accessibile"), titolo);
            QFile::remove(file);
            return true;
        }
        const QString database = Database(cartella, codice);
        const murvex::BloccoAzienda blocco(database);
        if (!blocco.Preso()) {
            avvisa(InLavorazione(database), titolo);
            return false;
        }
        if (!QFileInfo::exists(file)) return true;
        // Read again under the lock: the password that opens the archive now.
        const Parametri attuali = Leggi(file);
        // Moved meanwhile: the lock of the archive it names now.
        if (attuali.tipo != p.tipo || Percorso(attuali.cartella) != cartella) continue;
        const QString nascosto = InEliminazione(database);
        // A deletion stopped before: its hidden archive (and key) goes with this one.
        const bool interrotta = QFileInfo::exists(nascosto);
        RimuoviLavoriInterrotti(database, codice);
        // The archive first leaves its name (only when no other program holds it: a
        // company in use keeps its archive), then the registration goes, then its key
        // and the archive itself: a stop leaves the whole company, or a hidden archive
        // that the next deletion or creation of the code removes; never an archive
        // under the company's name that a new company of the code would take over.
        bool nascostoOra = false;
        if (QFileInfo::exists(database)) {
            nascostoOra = murvex::NascondiArchivio(database, attuali.password, nascosto);
            if (!nascostoOra)
                avvisa(PasswordNonApre(database, attuali.password)
                           ? QStringLiteral("Archivio ") + database +
                                 QStringLiteral(" non eliminato: la password registrata per l'azienda non lo apre, "
                                                "l'archivio resta nella sua cartella.")
                           : QStringLiteral("Archivio ") + database + QStringLiteral(" in uso: non eliminato."),
                       titolo);
            else
                passo("nascosto");
        }
        if (!QFile::remove(file) && QFileInfo::exists(file)) {
            // A registration that cannot be removed keeps its archive: the company stays whole.
            if (nascostoOra) murvex::RinominaSenzaSostituire(nascosto, database);
            avvisa(NonRimossa(file), titolo);
            return false;
        }
        passo("registrazione");
        const bool tolto = nascostoOra || interrotta || !QFileInfo::exists(database);
        if (tolto) {
            QFile::remove(SegretiAzienda::PercorsoChiave(codice));
            passo("chiave");
        }
        murvex::RimuoviArchivioEAccessori(nascosto);
        if (tolto) dimenticaAllineamento(database, titolo);
        return true;
    }
}

} // namespace ravo

namespace ravo {

bool clsAziendeFile::EliminaRegistrazioneSenzaArchivio(const QString& codice) {
    const QString file = FileParametri(codice);
    const Parametri p = Leggi(file);
    if (p.vuoto || p.tipo != QLatin1String("0")) return false;
    const QString database = Database(p.cartella, codice);
    // Under the company's lock: not while another workstation makes or restores it.
    const murvex::BloccoAzienda blocco(database);
    if (!blocco.Preso()) {
        avvisa(InLavorazione(database));
        return false;
    }
    const Parametri attuali = Leggi(file);
    if (attuali.vuoto || Database(attuali.cartella, codice) != database || QFileInfo::exists(database)) return false;
    if (!QFile::remove(file) && QFileInfo::exists(file)) {
        avvisa(NonRimossa(file));
        return false;
    }
    // What a stopped deletion or duplication left of its archive goes with it.
    RimuoviLavoriInterrotti(database, codice);
    dimenticaAllineamento(database, QString());
    return true;
}

// The alignment record of an archive no longer there: a file put under its name later
// is aligned when it opens. A record that stays is told.
void clsAziendeFile::dimenticaAllineamento(const QString& database, const QString& titolo) const {
    QString causa;
    if (!clsMurvex::DimenticaAllineamento(database, &causa))
        avvisa(QStringLiteral("L'allineamento dell'archivio ") + database + QStringLiteral(" resta registrato in ") +
                   clsMurvex::FileConvers() + QStringLiteral(": ") + causa + QLatin1Char('.'),
               titolo);
}

} // namespace ravo
