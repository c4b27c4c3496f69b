// clsAziendeFile: the files of a file company, without a window. The creation of a
// new company (a copy of the prototype or of a model company, its database password,
// the Supervisore's password in a copy of the prototype, the alignment, the parameter
// file in "D_AZI") or the registration of an archive already there, and the
// duplication of a company under a new code (archive, logo, key file, parameter
// file). One workstation at a time works on a company's file (murvex::BloccoAzienda).
//
// What the user must be told goes through ui() (a warning box with the title given);
// the passwords of an existing archive or of a model are asked through ui()'s password
// prompt, the Supervisore's and the standard-table window through the callbacks the
// caller sets. The parameter-file routines and the program folder are the client's
// (modComuniRavo, modRavoClient), so this lives beside the window that uses it.
#pragma once
#include "jetmaint/clsMurvex.h"
#include "jetmaint/modMurvex.h"
#include <QString>
#include <functional>

namespace ravo::client {

class clsAziendeFile {
public:
    // A company parameter file read by position (sixteen lines, eight values).
    struct Parametri {
        bool vuoto = true;
        QString comuni, cartella, nodo, tipo, utente, password, server, database;
    };

    // The new file company as the user gave it. password: the database password;
    // after the registration of an archive already there, the one that opens it.
    struct NuovaAzienda {
        QString codice, archiviComuni, cartella, nodoID, utenteDB, password, nomeServer, nomeDatabase, modello;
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

    // Makes (or registers) the company's archive and writes its parameter file. False,
    // after telling why, when nothing was registered.
    bool CreaNuovaAziendaJet(NuovaAzienda& dati);
    // True when the creation makes a new archive from the prototype (no users yet).
    static bool NuovoArchivioDalPrototipo(const NuovaAzienda& dati);

    // The file company `sorgente` copied under the code `nuovo`. False, after telling
    // why, when nothing was registered.
    bool DuplicaAziendaJet(const QString& sorgente, const QString& nuovo);

    // The folder of a parameter file's line: trimmed, "/" separators, no final "/".
    static QString Percorso(const QString& s);
    static QString CartellaDAzi();
    static QString FileParametri(const QString& codice);
    static Parametri Leggi(const QString& file);
    // The company's archive in the folder.
    static QString Database(const QString& cartella, const QString& codice);
    static QString Prototipo();

private:
    void avvisa(const QString& testo) const;
    // Asks to load the standard tables when the archive's chart and causals are empty.
    void offriTabelleStandard(const QString& database, const QString& password) const;

    QString m_titolo;
};

} // namespace ravo::client
