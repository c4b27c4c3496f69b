// The text a window's last handler shows for an error: a cause the user can act on
// (a full disk, a file that cannot be written, a read-only, damaged or held archive,
// a lost connection) is said as it stands; anything else is the program's own fault,
// "Errore non gestito" with its number. A writer's refusal of the data (a tax or bank
// file that cannot carry a value; what to change is in its text) is the window's own
// message, said as it stands.
#pragma once
#include <QString>
#include <exception>

namespace ravo {

bool CausaPerUtente(const std::exception& e);
// Raises a refusal of the data: error 5 with the text as given (the writer has made
// it readable on one line).
[[noreturn]] void RifiutaDati(const QString& testo);
// Whether the error is such a refusal.
bool RifiutoDati(const std::exception& e);
QString TestoErrore(const std::exception& e, const QString& separatore = QStringLiteral("\r\n"));

} // namespace ravo
