// RegistroLog: whether the write-ahead log beside a database file belongs to it.
// The engine applies whatever valid log lies beside a file when it opens it: the log
// of another database, or of the same company before an older copy of its file was
// put back by hand, would be written into the file in silence. Nothing in the log
// ties it to its file, so every connection of this program keeps a record beside the
// file, ".<name>.registro-log": the log's header (checkpoint count and salts), the
// file's own id (kept in its header, so a copy of the folder keeps it) and an
// imprint of the file as the log last found it (its first page and size), with the
// state of the log (new and not yet written, written, being checkpointed, or written
// by a tool that keeps no record). The record exists only while the file may have a
// log: the close that removes the log removes it too.
//
// It is written in place under an advisory lock of its own, checked and synced; the
// commit that may start a new log holds that lock until the log is noted, and the
// close holds it until the log and the record are gone, so a reader under the lock
// never sees a log without its note. Every checkpoint the program runs holds it from
// the note that announces it to the note after it, and only the session whose
// checkpoint wrote the whole log into the file writes that second note: no session
// speaks of a file state another session's checkpoint is changing. A record that cannot be read, or none at all
// (a version that kept none), proves nothing: such a log is neither applied nor set
// aside without the user's word (RegistroLog_Scelta.cpp).
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

struct sqlite3;

namespace ravo::db {

class Connection;

namespace registrolog {

enum class Esito {
    NessunLog,   // no log with frames beside the file
    Suo,         // the file's own: the engine applies it
    Estraneo,    // the record beside it names another file
    Incerto,     // no proof either way
};

// Whether the log beside `path` holds frames the engine would apply.
bool LogConFrame(const QString& path);

// What lies beside `path`, read under the record's lock. A file a session of this
// process holds has the log this process writes, which its connections follow as it
// is: its own, whatever the record says.
Esito Esame(const QString& path);
// The same, handing over the file's first page when the judgement read it (under the
// record's lock, beside a log), so the opening reads it once.
struct PaginaLetta {
    bool tentata = false;   // the judgement read it
    bool letta = false;     // and it could be read
    QByteArray byte;
};
Esito Esame(const QString& path, PaginaLetta* pagina);
// The file's first page (its header and the rest of the page; fewer bytes for a
// shorter file), read through the engine. False when it cannot be read.
bool PrimaPagina(const QString& path, QByteArray* pagina);

// Why a log judged so keeps the engine from opening `path` (number 0 for none):
// dberr::ForeignLog for another file's log, dberr::LogIncerto for one that cannot
// be told (also when another workstation has the file open), naming both files.
struct RifiutoLog {
    long numero = 0;
    QString testo;
    bool altrove = false;   // the file is open on another workstation
};
RifiutoLog Rifiuto(const QString& path, Esito esito);

// Before the engine opens `path`: raises the refusal above, judged now or as given.
void Verifica(const QString& path);
void Verifica(const QString& path, Esito esito);

// Whether a process (another workstation, or another connection of this one) has
// the file open: asked through the engine's own lock of the file.
bool ApertoAltrove(const QString& path);

class Chiave;

// The record kept by one connection: every step that can change the log's header
// or the file under it is noted. Every checkpoint the program runs first moves the
// file's generation on (the header's user version, kept in the first page: no other
// reader of it in the program), and the record names the generations the log may
// stand on: a file put back older than the log's start, or one past what the log
// knows, is never given the log.
class Sessione {
public:
    Sessione();
    ~Sessione();
    Sessione(const Sessione&) = delete;
    Sessione& operator=(const Sessione&) = delete;

    // After the file was opened in WAL mode.
    void Aperta(const QString& path);
    // The engine's commit hook: a commit that may start a new log holds the record's
    // lock until the log is noted.
    void PrimaDelCommit();
    void DopoRollback();
    // Once a statement or a transaction ended: a commit that wrote nothing to the log
    // (an empty transaction) runs no log hook, and lets go of the lock here.
    void DopoLaTransazione();
    // After each commit (the engine's log hook): notes a restarted log and runs the
    // checkpoint the engine would have run (`frames` past the threshold) as a noted one.
    void DopoCommit(sqlite3* db, const char* schema, int frames);
    // A checkpoint the program runs (`esegui`, true when it wrote every frame of the log
    // into the file): announced first with a generation the file has not yet (stamped
    // only when the log holds none: one stamp for a checkpoint held back by a reader),
    // run under the record's lock, which every checkpoint of the program and every note
    // about the file's state take, and noted as written only when it wrote the whole
    // log. False, and not run, when the announcement could not be written.
    bool Checkpoint(sqlite3* db, const std::function<bool()>& esegui);
    // Around the engine's close, whose last connection checkpoints and removes the
    // log: the lock is held from the one to the other. False when the close must
    // leave the log as it is (its generation could not be stamped, or another
    // connection has the file open: the last one checkpoints it).
    bool PrimaDiChiudere(sqlite3* db);
    void DopoChiusura();
    bool Attiva() const { return !m_path.isEmpty(); }

private:
    bool Nota(char stato, quint32 alto = 0);
    // The note written only when the record does not already name the log so (for 'C':
    // announcing at least `alto`).
    bool Assicura(char stato, quint32 alto = 0);
    // Before a checkpoint: 1 announced, 0 a stamp is needed first, -1 the note failed.
    int Annuncia(sqlite3* db);
    bool Scritta(bool ok);   // a note of this session written whole, or not
    void Lascia();
    // The header of the log this session's commit starts, noted before its frames.
    void NotaTestata(const QByteArray& testata);
    friend void TestataScritta(const char* log, const void* testata);
    // The file's generation (the header's user version) one on, in a commit of its
    // own into the log: what the next checkpoint brings into the file with the rest.
    // `annunciato`: the generation noted in the record inside that commit's transaction,
    // before it is committed (false, and nothing committed, when the note cannot be
    // written), as a checkpoint beside other connections needs.
    bool Timbra(sqlite3* db, quint32* generazione, bool annunciato);
    // The close's, the file's last connection: the stamp, then one note for the log as
    // it left it. 1 both done, 0 stamped without its note, -1 not stamped.
    int TimbraENota(sqlite3* db);
    bool m_timbro = false;
    quint32 m_timbrando = 0;   // the generation the stamp being committed brings
    bool m_ultima = false;     // the close is the file's last connection's
    bool m_tenutoQui = false;  // in the process's list of the files it holds
    bool m_nonScritta = false; // its last note could not be written whole
    int m_fatti = -1;          // frames the last threshold checkpoint left in the file
    int m_saltati = 0;         // commits to go before the next one is tried
    std::pair<quint64, quint64> m_id;
    QString m_path;
    QByteArray m_token;      // this session's mark on what it writes
    QByteArray m_ultimo;     // the salts last seen recorded
    std::unique_ptr<Chiave> m_tenuta;   // the record's lock, held across a commit or the close
};

// From the layer's file system (CrescitaLog): the engine wrote the header of a new or
// restarted log `log` (the database's name and "-wal"), before any frame of it. The
// session committing on this thread into that log (or, for a transaction larger than the
// engine's cache, whose frames come before its commit, the session of this thread on that
// file) notes it at once, so no crash leaves the log's frames without their note.
void TestataScritta(const char* log, const void* testata);

// A tool that writes the file outside a session (a password change): its log
// cannot be told, so it is accepted while the tool runs; then it is noted again.
void PrimaDiUnoStrumento(const QString& path);
void DopoUnoStrumento(const QString& path);

// For the tests: `dentro` runs inside each checkpoint the program runs, with the
// engine's checkpoint lock held (a checkpoint taking its time), `dopo` once the
// engine's checkpoint returned and before its note; empty functions for none.
void ImpostaProvaCheckpoint(std::function<void()> dentro, std::function<void()> dopo);

// For the tests: runs at each step of a session's save, checkpoint, restart of the log
// and close, with the step's name ("commit"; "log iniziato" or "log ripartito": a new
// log's header written, not yet its frames nor its note; "commit scritto", "annunciato",
// "checkpoint eseguito", "timbro annunciato" (a stamp's generation noted, the stamp not yet
// committed), "timbrato", "chiusura", "chiusura annotata", "motore chiuso",
// "nota"); a process ended there leaves the files as a crash at that step does. Empty
// for none.
void ImpostaProvaPassi(std::function<void(const char* passo)> prova);

// For the tests: runs after each step that puts on disk what lies beside a company, or
// removes a file there: "sync" (a log's or a record's bytes synced), "cartella" (a folder
// synced), "elimina" (a file removed by the engine or the record's owner), with the file's
// path. A power cut leaves each file as its last "sync" left it and each name as the last
// "cartella" after it, or as it is. Empty for none.
void ImpostaProvaDurata(std::function<void(const char* evento, const QString& file)> prova);
void Durata(const char* evento, const QString& file);

// The record's file beside the company file at path.
QString FileRegistro(const QString& path);

// For the tests: how the record is synced once written (fdatasync of its descriptor
// unless set; an empty function sets the system's back). A result other than 0 is a
// note not written.
using SincronizzaRegistro = std::function<int(int fd)>;
void ImpostaSincronizzaRegistro(SincronizzaRegistro sincronizza);

// The folder of `file` synced: a name made or changed in it is on disk.
bool SincronizzaCartellaDi(const QString& file);

// The id a file takes at its first opening for writing: not 0.
quint32 NuovoId();

// The user's choice about a log that cannot be told (RegistroLog_Scelta.cpp); none
// is made while another workstation has the file open.
//
// The company from a scratch copy of the file and its log made in `cartella`: `leggi`
// runs on the copy as it is without the log, then with the log applied. A side the
// engine finds damaged as it opens it (a checkpoint cut half-way leaves the file without
// its log so) goes to `danneggiato` with what the engine said, and the other side is read
// still. False, with the Italian reason, when the copy cannot be made or read (both sides
// damaged included); the file and the log are left as they are either way.
bool ConfrontaSuCopia(const QString& path, const QString& password, const QString& cartella,
                      const std::function<void(Connection& cn, bool conLog)>& leggi,
                      const std::function<void(bool conLog, const QString& danno)>& danneggiato, QString* errore);
// The log applied: first the file as it is on disk is kept at `*copia`; then the log
// is noted as the file's own and an opening applies it. False (and nothing applied)
// with the reason when the copy cannot be written.
// `atteso`: ImprontaLog as the user was asked about it; a log changed since (another
// workstation applied it, set it aside or wrote after it) is left alone, with the reason.
bool ApplicaLog(const QString& path, const QString& password, QString* copia, QString* errore,
                const QByteArray& atteso = QByteArray());
// The log set aside: kept beside the file under a name of its own (`*dove`), so the
// file opens without it.
bool MettiDaParteLog(const QString& path, QString* dove, QString* errore, const QByteArray& atteso = QByteArray());
// The copies of the file kept before a log was applied on the user's word (beside
// it, oldest first), for the user to find them again.
QStringList CopieSenzaRegistro(const QString& path);
// The log's bytes as a digest ("" when there is no log).
QByteArray ImprontaLog(const QString& path);

} // namespace registrolog

} // namespace ravo::db
