// clsMurvex: maintenance of the file databases of companies. This build holds the
// archive-version check that runs each time a file company is opened, the record
// of the last alignment ("convers.ini" in the program folder), compaction and the
// database passwords; the alignment run itself is not part of this build, so a
// changed prototype is noticed but the company database is opened as it is.
#pragma once
#include <QString>
#include <functional>

namespace ravo {

class clsMurvex {
public:
    // The calling window's status-bar message (text, pause flag).
    using MsgBarFn = std::function<void(const QString& rsMsg, int rPauseFlag)>;

    // 0: the prototype or the company file is missing (a warning was shown);
    // -1: nothing to do, or the check is done; -2: the caller must end the program.
    qint16 VerificaVersioneArchivi(const MsgBarFn& objForm, const QString& DBPrototipo, const QString& DBConvertito,
                                   const QString& PwdDBConvertito);
    // Records the prototype's date for the company database in "convers.ini".
    void AggiornaInfoUltimoAllineamento(const MsgBarFn& objForm, const QString& DBPrototipo,
                                        const QString& DBConvertito);

    // The record file of the alignments: "convers.ini" of the program folder.
    static QString FileConvers();
    // The prototype's modification time as the record keeps it.
    static QString DataPrototipo(const QString& DBPrototipo);

    // Compacts ScrName into the new file DstName (which must not exist), checking
    // the source's password first; the copy keeps it. False on any failure, silently.
    bool CompattaDatabaseJet(const QString& ScrName, const QString& DstName, const QString& PwdDB);
    // Checks the file's integrity and rebuilds its indexes; True when the check
    // answers "ok" afterwards. The engine has no deeper repair.
    bool RiparaDatabaseJet(const QString& Name);
    // Changes the password in place from VecchiaPassword to NuovaPassword (empty:
    // none). Both empty: True, nothing done. A failure is reported and leaves the
    // file as it was.
    bool ImpostaPasswordDB(const QString& NomeDB, const QString& VecchiaPassword, const QString& NuovaPassword);
    // True when the file needs a password; any failure is reported, then False.
    bool PresentePasswordInDB(const QString& NomeDB);
    // True when the file opens with PasswordDB. A failure that has nothing to do
    // with the password is reported and answers True, so callers do not ask again.
    bool VerificaPasswordDB(const QString& NomeDB, const QString& PasswordDB);
    // Asks for the password until one opens the file (True, returned in PasswordDB)
    // or the user presses Annulla (False, PasswordDB empty).
    bool RichiediPasswordDB(const QString& NomeDB, QString& PasswordDB);

    // key=value files: the last line whose key matches (case and blanks ignored).
    static QString GetKeyIni(const QString& file, QString key);
    // Rewrites every matching line (or appends one) atomically; False on failure.
    static bool SetKeyIni(const QString& file, QString key, const QString& value);
};

// Set when the alignment record could not be written: the next completed
// alignment makes VerificaVersioneArchivi answer -2.
extern bool boolTerminaProgramma;

} // namespace ravo
