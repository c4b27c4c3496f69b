// NomeArchivio: what the gate learns of a database file by the name it is given,
// before the engine opens it for writing. The engine keeps a file's log and log index
// beside the name it is given: a file with a second name (a hard link, in its folder or
// another; a bind mount of the file itself) would get a second log and index, which a
// workstation using the other name never sees, so two workstations would write one file
// each with its own log. Such a file is refused under every name, judged on the file
// itself (its link count, whether the name is the root of a mount), so every process
// judges it alike whatever the others hold. A file on a network file system is opened
// by one workstation at a time (the engine's exclusive file system, CrescitaLog.h): each
// machine would keep the log index in its own memory.
#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>

namespace ravo::db::nomearchivio {

struct Sguardo {
    bool esiste = false;
    bool regolare = false;      // a regular file (links followed)
    quint64 collegamenti = 0;   // its link count
    bool montato = false;       // the name is the root of a mount of the file itself
    QString origine;            // for a mount: the file it shows, when the mount table tells it
};
Sguardo Guarda(const QString& path);

// Why the file at `path` is not opened for writing under this name ("" when it is):
// a second name of it exists. The Italian sentence names the other names found in its
// folder, or the file a mount shows.
QString Rifiuto(const QString& path, const Sguardo& sguardo);
QString Rifiuto(const QString& path);

// Why a company is not opened by `path` when the path is a descriptor a process has
// open (/proc/<pid>/fd/N, /dev/fd/N), not a name of the file: "" for any other path.
QString RifiutoDescrittore(const QString& path);

// True when the file at `path` lies on a network file system (NFS, SMB/CIFS), by the
// kind of its folder's file system.
bool SuFileSystemDiRete(const QString& path);
// What a workstation is told when another has the file on a network file system open.
QString FraseAltraPostazioneInRete(const QString& path);
// For the tests: the kind told by `rete` instead (an empty function: the system's).
void ImpostaFileSystemDiRete(std::function<bool(const QString& path)> rete);

} // namespace ravo::db::nomearchivio
