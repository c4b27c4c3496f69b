// The bytes of an embedded database file, read through the engine. POSIX locks
// belong to the process: closing any descriptor of a file drops every lock the
// process holds on it, those of its open connections too, and the next program that
// opens and closes the file then takes it for free and removes the log the
// connection still writes into. The engine keeps one descriptor of a file for all
// the connections of the process and closes a descriptor only when no lock of the
// process is left on the file: whatever reads a database file that the program may
// hold reads it through here, never with a file of its own.
#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

namespace ravo::db {

class Connection;

// `length` bytes from `offset` of the file behind an open file-kind connection
// (fewer at the end of the file).
QByteArray SqliteFileBytes(Connection& cn, qint64 offset, qint64 length);
// The size of the file behind an open file-kind connection.
qint64 SqliteFileSize(Connection& cn);
// The same bytes of a file by its path (any file: it need not be a database), read
// as LetturaFile reads it; FileNotFound when it does not exist.
QByteArray SqliteFileBytes(const QString& path, qint64 offset, qint64 length);
// The SHA-256 of the whole file by its path, read as above; empty when it cannot be read.
QByteArray SqliteFileSha256(const QString& path);

// A file by its path (any file) read from start to end a piece at a time, opened
// once for the whole read: an attachment, which may be the database of a company the
// program holds. Asked first of the registry of the files the process holds, by
// identity and before any descriptor is opened: a held database is read through the
// engine (which shares its connections' descriptor), a file the engine keeps beside
// one (its log, index, journal, record, note; under any name) is refused, any other
// file a user chose is read with a descriptor of its own.
class LetturaFile {
public:
    enum class Origine {
        Programma, // a database file the data layer reads: through the engine unless held
                   // (a bare connection of the process may hold it, unregistered)
        Utente,    // a file the user chose: any file not held is read as a plain file
    };
    // FileNotFound when it does not exist, Generic when it is no regular file, a file
    // the engine keeps beside a held database, or cannot be opened; the description is
    // the Italian cause, naming the file.
    explicit LetturaFile(const QString& path, Origine origine = Origine::Programma);
    ~LetturaFile();
    LetturaFile(const LetturaFile&) = delete;
    LetturaFile& operator=(const LetturaFile&) = delete;
    // Up to `max` bytes from where the last read ended into `out`; 0 at the end.
    qint64 read(char* out, qint64 max);
    // The next read starts at `posizione` (false beyond the end).
    bool salta(qint64 posizione);
    // The bytes the file held when opened: what the reads give in all.
    qint64 size() const;

private:
    void apriComeFile(const QString& path);
    struct Aperta;
    std::unique_ptr<Aperta> d;
};

// Why the path cannot be read as a file, in Italian and naming it (it does not exist,
// it is a link to nothing, a folder, a FIFO or a device); "" for a regular file.
// Asked of the path only: no descriptor of the file is opened.
QString CausaFileNonLeggibile(const QString& path);

// The whole of a file a user chose, read through LetturaFile: the one reader of every
// file the user picks, which may be the database of a company the program holds.
// False (with the Italian cause, naming the file, in `errore`) when it is missing, no
// regular file, cannot be read, or is too large to be held in memory.
bool LeggiFile(const QString& path, QByteArray& dati, QString* errore = nullptr);

// The engine's name of a copy file read as it is on disk (open it read-only, with
// URIs allowed): no log beside it applied or touched, nothing made beside it.
QByteArray UriSenzaLog(const QString& path);

} // namespace ravo::db
