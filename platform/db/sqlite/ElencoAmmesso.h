// What a statement a user typed may do on the file kind, judged by the engine's
// authorizer while it prepares the statement: a list of what a repair may do, not of
// what it may not. The reads and writes of the company's own tables (the main
// database), the schema statements of the main database, the pragmas that only look,
// the engine's core functions and the layer's own: nothing else. So no temporary object
// hides a company table, no virtual table module or extension function (the two-argument
// tokenizer above all) is reached, no other file is attached, and no transaction command
// ends the window's transaction.
#pragma once
#include <QString>

namespace ravo::db::elencoammesso {

// The refusal of what the action would do ("" when a repair may do it), with the
// authorizer's arguments as the engine gives them.
QString Giudica(int azione, const char* a1, const char* a2, const char* a3);

// The engine's functions a statement may call (the names the engine gives the authorizer).
bool FunzioneAmmessa(const QString& nome);

} // namespace ravo::db::elencoammesso
