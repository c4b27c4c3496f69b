// The one way a whole file is written (a parameter or INI file, a tax or bank file,
// a PDF, a stored print, an export) and the way a print writes its work files.
//
// With the Qt in use QSaveFile::commit() succeeds when the final flush of a buffered
// write failed (a full disk), and QFile::close() drops a failed flush in silence: a
// cut or empty file would replace the old one and be reported written. Here the Qt
// file is unbuffered: small writes gather in a block of our own, every block written
// to the file is checked (the last one at the commit), a write that failed cancels
// the whole file and the commit is checked. In `Sostituisci` mode the old file stays
// as it was until the new one is whole on disk. The failure carries an Italian cause
// the user can act on (disk full, read-only, access denied, folder missing), taken
// from the system's error number.
//
// It is a QIODevice so that whatever writes to a device (a PDF writer, a text
// stream) writes through the same checks; `open` opens the file, `chiudi` commits it,
// `annulla` (and the destructor of a file never committed) cancels it.
//
// What is renamed into place is made lasting with its folder: the folder is synced
// after the rename, so that nothing stored on the strength of the file outlives it
// after a power cut.
//
// A file is never written over what the program must keep: a database this process
// holds (asked of the registry of the data layer by identity, before any descriptor
// of the file is opened: closing one would drop the process's locks), its log,
// index, journal, log record or clean-close note (by identity too: a hard link under
// another name is the same file), or a file another program holds locked (with
// fcntl or flock); nor, unless the writer is the program's own for them
// (`Destinazione::FileAzienda`: a parameter file, a key, a work copy of a database
// and its log), any other database file or its log, a company's parameter file or
// key ("D_AZI/<code>PARAM.INI", "D_AZI/<code>CHIAVE.KEY"), its lock file or
// clean-close note, or a file the program keeps for itself (its settings in the
// program folder, the workstation's key: known to the writer itself, whatever the
// program links). The refusal names the file and why.
//
// A full disk cannot be made in every test run: `ProvaDiscoPieno(n, folder)`, or the
// environment variable RAVO_PROVA_DISCO_PIENO=n (or n:folder) read at the first
// write of the process (for a second process), leaves n bytes free to the files
// written through here (under the folder, when one is given: the disk of the output
// folder, of Temp, ...); the write that passes them fails as on a full disk (ENOSPC).
#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

class QFileDevice;

namespace ravo {

class ScritturaFile : public QIODevice {
public:
    enum class Modo {
        Sostituisci, // a new file in place of the old one, renamed over it once whole
        Tronca,      // a work file written in place from empty (removed when it fails)
        Accoda,      // a work file appended to (back to its old size when it fails)
    };

    enum class Destinazione {
        Uscita,      // any output: a company's files are refused
        FileAzienda, // the program writing a company's file: parameters, key, a work copy
    };

    explicit ScritturaFile(const QString& percorso, Modo modo = Modo::Sostituisci,
                           Destinazione destinazione = Destinazione::Uscita);
    ~ScritturaFile() override;   // a file opened and never committed is cancelled

    // open(WriteOnly) with the cause of a failure kept.
    bool apri() { return open(QIODevice::WriteOnly); }
    bool open(OpenMode modo) override;
    // The bytes taken, or false (and the file cancelled). A small write may wait in
    // the block: its failure then shows at the next block or at chiudi().
    bool scrivi(const QByteArray& dati);
    // Writes the waiting block now; false (and the file cancelled) when it fails.
    bool scarica();
    // Commits the file: true only when every byte was written and the file is whole on
    // disk under its name. A failed file is cancelled: in Sostituisci mode the old file
    // is untouched.
    bool chiudi();
    // Drops what was written: in Sostituisci mode the old file is untouched.
    void annulla();
    // QIODevice's close() cancels a file not committed (it is what a device user calls
    // at the end without meaning "whole").
    void close() override { annulla(); }
    bool isSequential() const override { return true; }
    // The descriptor of the file being written (-1 when none), for hints to the system.
    int handle() const;

    bool fallita() const { return m_errno != 0 || !m_causa.isEmpty(); }
    const QString& percorso() const { return m_percorso; }
    // The Italian cause of the failure ("disco pieno: liberare spazio e riprovare"), empty when none.
    QString causa() const;
    // "Impossibile scrivere il file <path>: <cause>."; when only the folder's sync after
    // the rename failed, that the new file is in place (the old one gone) but may not
    // outlive a power cut.
    QString messaggio() const;
    // The system's error number of the failure (ENOSPC, EROFS, ...), 0 when none is known.
    int numeroErrore() const { return m_errno; }
    // Raises RuntimeError 75 with messaggio().
    [[noreturn]] void solleva() const;

    // The whole file in one call: true when it was written whole; otherwise the old file
    // is untouched and *messaggio (when given) says why in Italian.
    static bool Scrivi(const QString& percorso, const QByteArray& dati, QString* messaggio = nullptr,
                       Destinazione destinazione = Destinazione::Uscita);
    // The same, raising RuntimeError 75 with the message.
    static void ScriviOSolleva(const QString& percorso, const QByteArray& dati,
                               Destinazione destinazione = Destinazione::Uscita);
    // Copies a file's bytes into a new file in place of `destinazione` (the old one kept
    // until the copy is whole); the message of a failure in *messaggio.
    static bool Copia(const QString& sorgente, const QString& destinazione, QString* messaggio = nullptr,
                      Destinazione uso = Destinazione::Uscita);
    // The same bytes into `copia`, opened here and left uncommitted: all written, named
    // by its chiudi() (which syncs it first) when the caller is ready, or dropped by
    // annulla(). False, *messaggio saying why (and `copia` dropped), when the copy failed.
    static bool CopiaSenzaChiudere(const QString& sorgente, ScritturaFile& copia, QString* messaggio = nullptr);

    // Why the file at `percorso` must not be written ("è l'archivio di un'azienda
    // aperto nel programma, scegliere un altro file"), empty when it may be. A
    // writer asks it at its opening; a window may ask it before it starts a long run.
    static QString FileProtetto(const QString& percorso, Destinazione destinazione = Destinazione::Uscita);
    // Set by the data layer when it opens its first database: whether the file at a
    // path is a database this process holds or a file the engine keeps beside one (its
    // log, index, journal, log record, clean-close note; the database in *archivio),
    // by identity, without opening it.
    enum class Tenuto { Nessuno, Archivio, Compagno };
    using ArchivioAperto = Tenuto (*)(const QString& percorso, QString* archivio);
    static void ImpostaArchivioAperto(ArchivioAperto controllo);
    // Set by the data layer with it: the one opening of a file to read its bytes (a
    // copy's source, the look at a file before it is written over), which asks the
    // registry of held files before and on the descriptor it got, and its close. The
    // opening gives -1 with the Italian cause in *causa when it refuses the file, with
    // the system's error number in *numeroErrore when the file cannot be opened.
    struct Lettura {
        int (*apri)(const QString& percorso, QString* causa, int* numeroErrore) = nullptr;
        void (*chiudi)(int fd) = nullptr;
    };
    static void ImpostaLettura(Lettura lettura);

    // The program folder ($RAVO_HOME, by default $XDG_DATA_HOME/ravo) and the
    // workstation's key file ($RAVO_KEY_FILE, by default $XDG_CONFIG_HOME/ravo/key):
    // the files the program keeps for itself there are written only by their own
    // writer (`Destinazione::FileAzienda`).
    static QString CartellaProgramma();
    static QString ChiavePostazione();

    // Syncs a written file's data to the disk before it takes its name: 0, or the
    // system's error number. Tests replace it to see that it is called and when.
    using SincronizzaDati = std::function<int(const QString& percorso, int fd)>;
    static void ImpostaSincronizzaDati(SincronizzaDati sincronizza);

    // Syncs a folder's entries to the disk (after a rename into it): 0, or the
    // system's error number. Tests replace it to see that it is called and when.
    using SincronizzaCartella = std::function<int(const QString& cartella)>;
    static int Sincronizza(const QString& cartella);
    static void ImpostaSincronizzaCartella(SincronizzaCartella sincronizza);

    // The Italian cause for a system error number.
    static QString CausaErrore(int numeroErrore);

    // Test switch: n bytes left free to the files written from now on (shared by
    // all; only those under `cartella` when it is given), a negative n ends the full disk.
    static void ProvaDiscoPieno(qint64 byteLiberi, const QString& cartella = QString());

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* dati, qint64 n) override;

private:
    static constexpr qint64 kBlocco = 64 * 1024;
    bool svuota();
    bool scriviSulFile(const char* dati, qint64 n);
    void fallisci(int numeroErrore, const QString& causa = {});
    int errnoApertura() const;
    // Why the file at `percorso` (its real path) is one the program keeps for itself, "" when not.
    static QString fileDelProgramma(const QString& percorso);

    QString m_percorso;
    Modo m_modo;
    Destinazione m_destinazione;
    std::unique_ptr<QFileDevice> m_file;
    QByteArray m_blocco;
    int m_errno = 0;
    QString m_causa;   // a cause that has no error number
    qint64 m_inizio = -1; // an appended file's size at the opening
    bool m_fatto = false;
    bool m_alPosto = false;    // renamed into place, the folder's sync failed
    bool m_precedente = false; // an older file was under the name at the opening
};

} // namespace ravo
