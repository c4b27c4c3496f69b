// The database files this process holds open through the engine, known by their
// identity on the disk (device and inode), so that whatever must not touch them (the
// whole-file writer, asked of an output path) can tell one by any path or link
// without opening it: closing a descriptor of a file drops every lock the process
// holds on it. The engine's connections register here when they open a file and
// leave when they close it.
#pragma once
#include <QString>
#include <QtGlobal>

namespace ravo::db::archiviaperti {

struct Identita {
    quint64 dispositivo = 0, inode = 0;
    QString percorso; // as opened, made absolute: for a file no longer on the disk
};

// After the engine opened the file at path; what Rilascia takes back.
Identita Registra(const QString& path);
void Rilascia(const Identita& id);
// Whether the file at path (any spelling of it, any link to it) is one this process holds.
bool Aperto(const QString& path);

} // namespace ravo::db::archiviaperti
