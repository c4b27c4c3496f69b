// clsAziendeFile: the registrations and files of the companies, without a window.
// The creation of a new file company (a copy of the prototype or of a model
// company, its database password, the Supervisore's password in a copy of the
// prototype, the alignment, the parameter file in "D_AZI") or the registration of
// an archive already there; the duplication of a company under a new code
// (archive, logo, key file, parameter file); the change of a company's
// registration (and of its archive's password) and its deletion (the archive of a
// file company too, when no program holds it).
//
// One workstation at a time works on a company's file: every step that looks at
// it and writes it holds the company's lock (murvex::BloccoAzienda) and reads the
// registration again under it, never trusting what a window loaded before.
//
// What the user must be told goes through ui() (a warning box with the title given);
// the passwords of an existing archive or of a model are asked through ui()'s password
// prompt. The questions the window asks are callbacks the caller sets: each is asked
// before the company's lock is taken.
#pragma once
#include "clsMurvex.h"
#include "modMurvex.h"
#include <QString>
#include <functional>

namespace ravo {

class clsAziendeFile {
public:
    // A company parameter file read by position (sixteen lines, eight values).
    struct Parametri {
        bool vuoto = true;
        QString comuni, cartella, nodo, tipo, utente, password, server, database;
    };

    // A company's registration as the user gave it. password: the database password;
    // after the registration of an archive already there, the one that opens it.
    struct Registrazione {
        QString codice, archiviComuni, cartella, nodoID, utenteDB, password, nomeServer, nomeDatabase;
    };
    // The new file company: its registration and the model it is copied from.
    struct NuovaAzienda : Registrazione {
        QString modello;
    };

    // titolo: the title of the warnings (the window's caption).
    explicit clsAziendeFile(const QString& titolo) : m_titolo(titolo) {}

    // The status line of an alignment (none when unset).
    clsMurvex::MsgBarFn MsgBar;
    // Asks the Supervisore's password of a new archive made from the prototype; false
    // gives up the creation before anything is written. Unset: no password is set.
    std::function<bool(QString& password)> ChiediPasswordSupervisore;
    // Opens the standard-table window on the new archive, once the user accepted to
    // load them (unset: the offer is not made).
    std::function<void(const QString& database, const QString& password)> CaricaTabelleStandard;
    // Whether a file lies on a network file system.
    std::function<bool(const QString& path)> SuFileSystemDiRete = murvex::SuFileSystemDiRete;
    // The change of a file company whose archive (or folder) is not found: the
    // question given, true to change the registration all the same. Unset: no.
    std::function<bool(const QString& domanda)> ConfermaModificaSenzaArchivio;

    // Tests only: called at the named steps of a new archive's making ("copia",
    // "password", "supervisore"), of a duplication ("copia", "logo", "chiave",
    // "registrazione": each written, the archive still under its hidden name), of a
    // deletion ("nascosto": the archive under its hidden name; "registrazione": the
    // registration removed; "chiave": the key removed, the hidden archive not yet) and
    // of a change ("password": the archive's password set, the registration not yet
    // written; "registrazione": written); an exception thrown from it stops the work
    // there, as a stop of the program would.
    static std::function<void(const char* passo)> Passo;

    // Makes (or registers) the company's archive and writes its parameter file. False,
    // after telling why, when nothing was registered.
    bool CreaNuovaAziendaJet(NuovaAzienda& dati);
    // True when the creation makes a new archive from the prototype (no users yet).
    static bool NuovoArchivioDalPrototipo(const NuovaAzienda& dati);
    // Registers a company on a database server. False, after telling why, when the
    // code has a parameter file already.
    bool CreaNuovaAziendaSql(const Registrazione& dati);

    // The file company `sorgente` copied under the code `nuovo`. False, after telling
    // why, when nothing was registered.
    bool DuplicaAziendaJet(const QString& sorgente, const QString& nuovo);

    // The registration of a file company changed as given; a new database password is
    // set on its archive first. passwordCaricata: the password the window showed; left
    // as it was, the password stored now stays (another workstation may have changed it
    // meanwhile). False when nothing was written (the question answered no, the password
    // not given, the company deleted or busy meanwhile), and when the archive's password
    // could not be changed (told): the registration is then written with the password
    // the archive holds.
    bool ModificaAziendaJet(const Registrazione& dati, const QString& passwordCaricata);
    // The registration of a server company changed as given (the database stays).
    void ModificaAziendaSql(const Registrazione& dati);
    // The company's registration deleted, and the archive and key of a file company
    // with it unless another program holds the archive (told, the archive and key
    // stay). False when the company was being worked on by another workstation beyond
    // the wait, or its registration cannot be removed: nothing deleted.
    bool EliminaAzienda(const QString& codice);
    // The registration of a file company whose archive is no longer there (a deletion
    // stopped half-way, a file removed by hand) deleted; false when the archive is
    // there again, the registration is not a file company's, or it cannot be removed.
    bool EliminaRegistrazioneSenzaArchivio(const QString& codice);

    // The folder of a parameter file's line: trimmed, "/" separators, no final "/".
    static QString Percorso(const QString& s);
    static QString CartellaDAzi();
    static QString FileParametri(const QString& codice);
    static Parametri Leggi(const QString& file);
    // The company's archive in the folder.
    static QString Database(const QString& cartella, const QString& codice);
    static QString Prototipo();

private:
    static void passo(const char* passo);
    void avvisa(const QString& testo, const QString& titolo = QString()) const;
    // Asks to load the standard tables when the archive's chart and causals are empty.
    void offriTabelleStandard(const QString& database, const QString& password) const;
    void salva(const Registrazione& dati, const QString& cartella, const char* tipo, const QString& password) const;
    void dimenticaAllineamento(const QString& database, const QString& titolo) const;

    QString m_titolo;
};

} // namespace ravo
