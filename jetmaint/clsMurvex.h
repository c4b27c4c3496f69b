// clsMurvex: maintenance of the file databases of companies: the archive-version
// check that runs each time a file company is opened, the alignment of a company
// database to the prototype "Ravo.mdb" (done on a working copy that replaces the
// company file in one rename), the record of the last alignment ("convers.ini" in
// the program folder), compaction and the database passwords. Stored queries are
// views here; the members that took open databases take connections.
#pragma once
#include "db/sqlite/RecuperoPagine.h"
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>


namespace ravo {

class ScritturaFile;
class Variant;
namespace db {
class Connection;
}

// The report of an alignment run ("CONVTOLM.TXT"): whole lines, UTF-8, CR LF,
// through the whole-file writer (the older report stays until the new one is whole).
// A null pointer in its place means no report.
class ReportAllineamento {
public:
    explicit ReportAllineamento(const QString& path);
    ~ReportAllineamento();
    bool isOpen() const;
    void Riga(const QString& riga);
    // True when the whole report is on disk; otherwise messaggio() says why.
    bool Chiudi();
    // Drops what was written.
    void Annulla();
    QString messaggio() const;

private:
    std::unique_ptr<ScritturaFile> m_file;
};

class clsMurvex {
public:
    // The calling window's status-bar message (text, pause flag).
    using MsgBarFn = std::function<void(const QString& rsMsg, int rPauseFlag)>;

    // 0: the prototype or the company file is missing (a warning was shown);
    // -1: nothing to do, or the check is done; -2: the caller must end the program.
    qint16 VerificaVersioneArchivi(const MsgBarFn& objForm, const QString& DBPrototipo, const QString& DBConvertito,
                                   const QString& PwdDBConvertito);
    // Aligns the company database to the prototype on a working copy beside it, which
    // replaces it only when every step succeeded; objForm is shown each step's text with
    // the percentage of the run's work done ("... - 42%"), then the closing text without
    // one. False after a message otherwise;
    // AllineamentoBloccato then tells whether another program or workstation held the file.
    bool AllineamentoBloccato = false;
    // Set by a caller that goes on after a failed alignment (a creation from a model):
    // the failure's message is kept in MessaggioAllineamento, not shown, for the caller
    // to say with what it did.
    bool TaciErroreAllineamento = false;
    QString MessaggioAllineamento;
    bool EseguiAllineamentoArchivi(const MsgBarFn& objForm, const QString& DBPrototipo, const QString& DBConvertito,
                                   const QString& PwdDBConvertito);
    // The engine version that last wrote the file ("3.40.1"); empty (after a beep)
    // when it cannot be opened.
    QString GetDBVersion(const QString& DbaseName, const QString& DbasePwd);
    bool ExistTableVersioneArchivi(const QString& DBConvertito, const QString& PasswordDB);

    // Structure of one table or view of the prototype carried to the copy; every
    // action adds a report line. The run passes the same name twice. A fault of the
    // machine (a full disk) is thrown, not reported as a change left out.
    bool AllineaTabelle(db::Connection& DBOrigine, const QString& NomeOrigine, db::Connection& DBCopia,
                        const QString& NomeCopia, ReportAllineamento* NumeroFileReport);
    // The table's indexes as the prototype has them; one that the data refuses (a
    // unique index over repeated keys) keeps its old form and is reported. False
    // when one was refused.
    bool AllineaIndici(db::Connection& DBOrigine, db::Connection& DBCopia, const QString& NomeTabella,
                       ReportAllineamento* NumeroFileReport);
    // Text columns of the copy shorter than the prototype's are made as long.
    bool IngrandisciCampiTestoTabelle(db::Connection& DBOrigine, const QString& NomeOrigine, db::Connection& DBCopia,
                                      const QString& NomeCopia, ReportAllineamento* NumeroFileReport);
    // Both rebuild the table with the longer column (the engine has no other way).
    void AlterTextFieldSize(db::Connection& db, const QString& tabella, const QString& campo, const QString& dimensione,
                            ReportAllineamento* NumeroFileReport);
    void AlterTextFieldSizeForced(db::Connection& db, const QString& tabella, const QString& campo, qint16 dimensione,
                                  ReportAllineamento* NumeroFileReport);
    bool CopiaTabella(db::Connection& DBOrigine, const QString& NomeOrigine, db::Connection& DBCopia,
                      const QString& NomeCopia, ReportAllineamento* NumeroFileReport);
    bool CopiaQuery(db::Connection& DBOrigine, const QString& NomeOrigine, db::Connection& DBCopia,
                    const QString& NomeCopia, ReportAllineamento* NumeroFileReport);
    // Tables and views (the stored queries) by name, compared without regard to case.
    bool ExistQuery(db::Connection& cn, const QString& NomeQuery);
    void EliminaQuery(db::Connection& cn, const QString& NomeQuery);
    void EliminaTabella(db::Connection& cn, const QString& NomeTabella);
    bool EsisteTabella(db::Connection& cn, const QString& NomeTabella);

    // Fixed values of the fields that newer prototypes added to old rows.
    void InizializzaNuoviCampi(db::Connection& DBCopia, const QString& NomeCopia);
    void NullInString(db::Connection& DBCopia, const QString& NomeTabella, const QString& NomeCampo, const QString& Stringa);
    void NullInNumber(db::Connection& DBCopia, const QString& NomeTabella, const QString& NomeCampo, const Variant& Numero);
    void FormattaCampiCodiceNonNulli(db::Connection& DBCopia, const QString& NomeTabella, const QString& NomeCampo,
                                     const QString& StringaFormato);
    void GeneraRecordDefault(db::Connection& DBCopia);
    // An empty place table of the company receives the prototype's places.
    void VerificaLocalità(const QString& DBPrototipo, const QString& DBConvertito, const QString& PwdDBConvertito);
    bool ArchivioLocalitàVuoto(db::Connection& cn);
    bool TrasferisciLocalitàStandard(db::Connection& DBOrigine, db::Connection& DBDestinazione);

    // Opens the report of a completed run with the desktop's program; the program
    // installs it (this library shows no windows of its own).
    static std::function<void(const QString& file)> ApriReport;
    // Tests only: called at the named steps of a run ("copia", "sostituzione", "rinomina",
    // "sostituita" once the aligned file has the company's name; a repair's "conservata",
    // "ricostruita", "controllata", then "sostituzione", "rinomina" and "riparata"; its
    // check beside the walk: "filo" before its thread starts, "accanto" on that thread as
    // the check starts, "controllo" once it is joined); an exception thrown from it fails
    // the run there (on the check's thread, the check, which the lock's connection runs then).
    static std::function<void(const char* passo)> PassoAllineamento;

    // Records the prototype's date for the company database in "convers.ini".
    void AggiornaInfoUltimoAllineamento(const MsgBarFn& objForm, const QString& DBPrototipo,
                                        const QString& DBConvertito);

    // The record file of the alignments: "convers.ini" of the program folder.
    static QString FileConvers();
    // The record of a company database dropped from it (the company deleted): an archive
    // put under that name later is not taken as aligned. False, with the Italian cause
    // in *causa, when the file could not be rewritten.
    static bool DimenticaAllineamento(const QString& DBConvertito, QString* causa = nullptr);
    // The prototype's modification time as the record keeps it.
    static QString DataPrototipo(const QString& DBPrototipo);

    // Compacts ScrName into the new file DstName (which must not exist), checking
    // the source's password first; the copy keeps it. False on any failure, silently.
    bool CompattaDatabaseJet(const QString& ScrName, const QString& DstName, const QString& PwdDB);
    // Checks the file's integrity; a file that fails it is made anew from the rows of
    // its tables (read by table, so damaged indexes lose nothing; the indexes, views
    // and triggers built again), which replaces it under its exclusive lock only when
    // the new file passes the check. The damaged file stays beside it as
    // <name>-DANNEGGIATO.BAK. True when the file passes the check at the end; what the
    // last check found in Trovato (empty when "ok"). The rows are read page by page
    // (a damaged page loses its own rows only, a file cut short keeps the pages it
    // has), each table held against its indexes that still read (rows they do not
    // know set aside): how many of each table were kept, set aside and lost in
    // Recuperate (empty when the file needed no recovery).
    // DBPrototipo, when given: the program's own table definitions (its prototype). With
    // the file's schema damaged, a table it defines and the file no longer lists is made
    // anew, empty, and counted lost.
    // objForm, when given, is shown each step's text with the percentage of the repair's
    // work done ("... - 42%"), from the start to the end, then the closing text of a
    // repair done (empty otherwise), as the alignment shows its own.
    bool RiparaDatabaseJet(const QString& Name, const QString& PwdDB = QString(), QStringList* Trovato = nullptr,
                           std::vector<db::TabellaRecuperata>* Recuperate = nullptr,
                           const QString& DBPrototipo = QString(), const MsgBarFn& objForm = MsgBarFn());
    // Where the last recovery kept the damaged file: <name>-DANNEGGIATO.BAK, or
    // <name>-DANNEGGIATO-2.BAK and on when an earlier one is still there (never replaced).
    QString FileDanneggiato;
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

namespace murvex {
// What a recovery kept and lost, a line for each table that lost pages or held rows
// its indexes do not know ("[Prima Nota]: 1.432 righe recuperate, 68 perdute
// (NumeroRegistrazione: 00012, 00013)"), then one for the tables read whole.
QString DescrizioneRecupero(const std::vector<db::TabellaRecuperata>& tabelle);
// Whether a recovery kept every row in its own table: none lost (nor of an unknown
// count), none set aside, and no table with far fewer rows than the last good copy.
bool RecuperoCompleto(const std::vector<db::TabellaRecuperata>& tabelle);
// Each recovered table held to the last good copy kept before the recovery (`copia`,
// read as a copy is, nothing written beside it): its count of rows and the copy's date
// noted in it, so a table with far fewer rows than the copy is said with both counts
// and the recovery is not complete. Nothing when there is no copy or it cannot be read.
void ConfrontaConLaCopia(const QString& copia, const QString& password, std::vector<db::TabellaRecuperata>& tabelle);
// Whether a recovered table holds far fewer rows than the last good copy: under half.
bool MoltoMenoDellaCopia(const db::TabellaRecuperata& t);
// The last good safety copy (<name>.BAK beside the company file), kept before a
// recovery under a name of its own, <name>-PRIMA-DEL-RECUPERO.BAK (then -2, -3 ...),
// which no maintenance replaces until the user removes it: whether the last good copy
// survives never rests on the recovery's own count. The name ("" when there is no
// copy, or it could not be kept).
QString ConservaCopiaPrimaDelRecupero(const QString& archivio);
// A second name for `file`: `base`.BAK, else `base`-2.BAK and on, the first that does
// not exist (an existing one never replaced); "" when none could be made.
QString CollegaConNomeLibero(const QString& file, const QString& base);
// The name CollegaConNomeLibero would give now (what a question may promise).
QString NomeLibero(const QString& base);
// A work file of the program's given the name CollegaConNomeLibero would give it, its own
// name gone: by a second name, or where the file system has no hard links by a rename
// that replaces nothing. "" when neither could be made (the file left as it was).
QString SpostaConNomeLibero(const QString& file, const QString& base);
// For the tests: how a second name is made (::link when empty): a file system without
// hard links refuses it with EPERM.
void ImpostaCollegamentoFisso(std::function<int(const char* da, const char* a)> collega);
} // namespace murvex

} // namespace ravo
