// The opening of a file company's archive as the program makes it before the alignment
// and the connection: one pass of the data layer (db::AperturaArchivio), which opens,
// refuses with the cause or asks about a log it cannot tell the file's own; the
// question is put to the user here (DecidiRegistroLog), and each refusal said once.
#pragma once
#include <QString>

namespace ravo {

// True when the company may be opened; false once the refusal was said (or the user
// chose not to open it). Asks with no transaction open: the company is not open yet.
// With danno, a refusal of a damaged file is not said: its text comes back there, for
// the caller to offer the recovery with it.
bool ControllaArchivioAzienda(const QString& fileDatabase, const QString& password, const QString& titolo,
                              QString* danno = nullptr);

} // namespace ravo
