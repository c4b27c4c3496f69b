// CrescitaLog: how the program's connections grow a file's log. While another session
// holds a read (a long print on another workstation) no checkpoint can write the log
// into the file, so the engine cannot start it again and every commit appends past its
// end: each synced commit then also commits the file's new size and its new blocks,
// where a log started again overwrites blocks already there. Past the size a log
// reaches between two checkpoints, the log is grown a piece at a time, written once
// with zeros, so the commits after it overwrite blocks on disk. What lies past the last
// valid frame (zeros, or frames of an older log) is no frame to the engine, as in a log
// it started again: nothing that reads a log judges it otherwise.
//
// A file system layer over the engine's own: only the log's writes are looked at, the
// database file and its index are the engine's files as they are. Every connection the
// program opens takes it (the gate, PortaArchivi); the zeros are written under the
// log's write lock, past the file's end as read then, so they never cover a frame.
#pragma once
#include <QtGlobal>
#include <functional>

namespace ravo::db::crescitalog {

// Below it the log grows as the engine writes it (a session that saves and closes, a
// log started again by each checkpoint): the size of a log at the engine's threshold.
constexpr qint64 kInizio = 4 * 1024 * 1024;
// Each piece past it.
constexpr qint64 kPasso = 1024 * 1024;

// The engine's name of the layer (registered at its first use). `esclusivo`: over the
// engine's "unix-excl", for a file one process at a time may hold (a network file
// system): the first connection of the process locks the file whole against every other
// process, the connections of the process share it, and the log's index lives in the
// process's memory, no index file beside the database.
const char* Nome(bool esclusivo = false);

// Whether the last write of a log on this thread that failed met the file-size limit
// (EFBIG: `ulimit -f`, or the file system's largest file), told to the engine as a full
// disk; asking clears it.
bool OltreIlLimite();

// For the tests: runs after each block of zeros an extension writes, with the bytes the
// log then has; empty for none.
void ImpostaProvaEstensione(std::function<void(qint64 dimensione)> prova);

} // namespace ravo::db::crescitalog
