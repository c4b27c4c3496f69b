// RegistroLog: whether the write-ahead log beside a database file belongs to it.
// The engine applies whatever valid log lies beside a file when it opens it: the log
// of another database, or of the same company before an older copy of its file was
// put back by hand, would be written into the file in silence. Nothing in the file
// ties it to its log (the log can overwrite any page of it), so every connection of
// this program keeps a record beside the file, ".<name>.registro-log": the log's
// header (checkpoint count and salts) and the file as it was when the log last
// matched it (size, modification time, inode), with the state of the log (new and
// not yet written, written, being checkpointed, or written by a tool that keeps no
// record). The record exists only while the file may have a log: a clean close
// that removes the log removes it too, so a log with frames and no record beside it
// is not the file's. It is written in place under an advisory lock of its own; a
// record that cannot be read tells nothing either way.
#pragma once
#include <QByteArray>
#include <QString>

struct sqlite3;

namespace ravo::db {

namespace registrolog {

// Before the engine opens `path`: raises dberr::ForeignLog, naming both files, when
// a log with frames lies beside it that is not the file's own.
void Verifica(const QString& path);

// The record kept by one connection: every step that can change the log's header
// or the file under it is noted.
class Sessione {
public:
    // After the file was opened in WAL mode.
    void Aperta(const QString& path);
    // After each commit (the engine's log hook): notes a restarted log and runs the
    // checkpoint the engine would have run (`frames` past the threshold) as a noted one.
    void DopoCommit(sqlite3* db, const char* schema, int frames);
    // Around a checkpoint asked by a statement.
    void PrimaDiCheckpoint();
    void DopoCheckpoint();
    // Around the engine's close, whose last connection checkpoints and removes the log.
    void PrimaDiChiudere();
    void DopoChiusura();
    bool Attiva() const { return !m_path.isEmpty(); }

private:
    QString m_path;
    QByteArray m_token;      // this session's mark on what it writes
    QByteArray m_ultimo;     // the salts last seen recorded
};

// A tool that writes the file outside a session (a password change): its log
// cannot be told, so it is accepted while the tool runs; then it is noted again.
void PrimaDiUnoStrumento(const QString& path);
void DopoUnoStrumento(const QString& path);

// The record's file beside the company file at path.
QString FileRegistro(const QString& path);

} // namespace registrolog

} // namespace ravo::db
