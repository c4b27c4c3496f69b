// Routines shared by the members of clsMurvex.
#pragma once
#include <QString>
#include <functional>
#include <vector>

namespace ravo::db {
class Connection;
}

namespace ravo::murvex {

// An object of a file database's schema and the statement that made it.
struct Oggetto {
    QString tipo, nome, sql;
    QString tabella; // the table of an index or a trigger
};
// The objects of one type ("table", "index", "trigger", "view"), of one table when
// given, in the order they were made.
std::vector<Oggetto> Oggetti(db::Connection& cn, const QString& tipo, const QString& tabella = QString());
// The stored name of a table or view ("" when there is none), compared without case.
QString NomeMemorizzato(db::Connection& cn, const char* tipo, const QString& nome);
// A name quoted for a statement.
QString NomeSql(const QString& nome);
// The full path of the database file behind the connection.
QString PercorsoDatabase(db::Connection& cn);

// How many times the alignment of a table to the prototype's passes over its own pages
// and over its indexes' (read or written), by what the prototype changes in it: none
// when it only adds columns, counters or nothing. For weighing the run's progress, not
// for deciding what it does.
struct Passaggi {
    double tabella = 0, indici = 0;
};
Passaggi PassaggiAllineamento(db::Connection& prototipo, db::Connection& azienda, const QString& tabella);

// The program folder ($RAVO_HOME, else $XDG_DATA_HOME/ravo), without a final "/".
QString CartellaProgramma();
// The program's name, the title of the maintenance messages.
QString NomeProgramma();
// The path before the extension of its file name (folders with dots are kept).
QString TogliEstensione(const QString& path);
// True when the file lies on a network file system (NFS, SMB/CIFS).
bool SuFileSystemDiRete(const QString& path);
// The exclusive lock of a company file's creation, duplication and alignment: an
// advisory lock on a lock file beside it (".<name>.lock"), apart from the company's
// own file, so every workstation locks the same one whatever happens to the
// company's; the holder removes it as it lets go, and a waiter that locked a file
// removed meanwhile tries again. Taken before looking at the company file and held until destroyed;
// taken again in this process it is shared (a nested step of the same work).
// Preso() false: another holds it beyond the wait, nothing may be done.
class BloccoAzienda {
public:
    explicit BloccoAzienda(const QString& fileAzienda, int attesaMs = 30000);
    ~BloccoAzienda();
    BloccoAzienda(const BloccoAzienda&) = delete;
    BloccoAzienda& operator=(const BloccoAzienda&) = delete;
    bool Preso() const { return !m_chiave.isEmpty(); }

private:
    QString m_chiave;
};
// A hidden file of the company's folder named after the company file
// ("." + its name + suffisso): where what belongs to the file is kept beside it.
QString FileAccantoAzienda(const QString& fileAzienda, const char* suffisso);
// Removes a database file that no program uses any more, with everything the engine
// and this library keep beside it (log, index, journal, alignment record, log record).
void RimuoviArchivioEAccessori(const QString& file);
// Renames `da` to `a` unless `a` exists (the kernel's no-replace rename, else a
// hard link and the removal of `da`); false, `da` left, when `a` exists or the
// rename fails.
bool RinominaSenzaSostituire(const QString& da, const QString& a);
// What the company file was last aligned to (the prototype's content, as a hash),
// kept beside it so that every workstation sees it: empty when never.
QString AllineatoA(const QString& fileAzienda);
bool RegistraAllineamento(const QString& fileAzienda, const QString& impronta);
// The content hash of a prototype file, empty when it cannot be read.
QString ImprontaPrototipo(const QString& prototipo);
// Copies a database file through the engine, committed pages of its write-ahead
// log included (a plain file copy of an open database can lose them): into a new
// file beside the target, owner-only, synced, then renamed to the target, which it
// replaces only when asked. The source is opened with its password, which the copy
// keeps. False, with nothing left behind, on any failure or a target refused.
// Leftovers of a copy that was killed are removed first.
// sostituisci: a target that exists is replaced (a backup renewed), else refused.
// A copy that replaces another is made only of a file that passes the quick check.
// errore: where the Italian text goes when the source's log is not its own or the
// source is damaged (nothing is copied), or when the copy could not be written (a
// full disk, named with the target's folder).
bool CopiaArchivio(const QString& sorgente, const QString& password, const QString& destinazione,
                   bool sostituisci = false, QString* errore = nullptr);
// With the company's lock held (murvex::BloccoAzienda): the files that killed copies
// into `destinazione` left beside it, whatever their age (no copy into it runs
// meanwhile), except one a copy still holds.
void RimuoviResiduiCopia(const QString& destinazione);
// True when no other program holds the database file: an exclusive lock on it is
// taken and let go at once (the alignment's test). False when it is held, or when
// the password does not open it (nothing can then be proved).
bool FileLibero(const QString& path, const QString& password);
// Under the database file's exclusive lock: its log written into it, the file takes
// the hidden name `nascosto` (which must not exist) and its log, index and records go,
// so nobody opens it under its own name again and what a stop leaves is a file no
// registration names. False, nothing touched, when another program holds it or the
// password does not open it.
bool NascondiArchivio(const QString& path, const QString& password, const QString& nascosto);
// Puts the copy in the database file's place while holding the file's exclusive
// lock (the alignment's test): the engine's online backup writes it into a new file
// beside the database, synced, which replaces the database in one rename (its log
// emptied first), so no other program sees it half written and a stop half-way
// leaves the database as it was.
// The copy must open with the password. InUso: another program holds the file,
// nothing was touched.
enum class EsitoRipristino { Riuscito, InUso, Fallito };
EsitoRipristino RipristinaArchivio(const QString& copia, const QString& password, const QString& destinazione);
// A database file written by the engine with a journal of the other kind (a compaction's,
// a recovery's new file), not yet any company's: set to the log's mode by the engine
// itself, so it opens as the company did, with no check of a file changing its mode.
// Nothing synced: the caller syncs the file before it takes the company's place.
void InModoLog(const QString& file);
// With `blocco` holding the exclusive lock on the database `azienda`: `nuovo`, a
// whole database file beside it, takes its place in one rename (synced, the old
// log emptied first). RuntimeError when anything refuses; the file then stays.
void SostituisciArchivio(db::Connection& blocco, const QString& nuovo, const QString& azienda);
// Compacts the database into a new file beside it that replaces it, all under the
// file's exclusive lock. InUso: another program holds it, nothing was done. The
// sizes in bytes before (log written in) and after. `barra`, when given, shows the
// compaction's progress ("Compattamento dell'archivio - NN%") and is emptied at the end.
enum class EsitoCompattazione { Riuscito, InUso, Fallito };
EsitoCompattazione CompattaArchivio(const QString& archivio, const QString& password, qint64& dimensionePrima,
                                    qint64& dimensioneDopo,
                                    const std::function<void(const QString& testo, int pausa)>& barra = {});
// The text of the "file in use" error (70).
QString TestoErroreInUso();
// The sample company under the program folder, aligned without questions.
bool AziendaDimostrativa(const QString& DBConvertito);

} // namespace ravo::murvex
