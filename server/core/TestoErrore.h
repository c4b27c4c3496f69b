// The text a window's last handler shows for an error: a cause the user can act on
// (a full disk, a file that cannot be written, a read-only, damaged or held archive,
// a lost connection) is said as it stands; anything else is the program's own fault,
// "Errore non gestito" with its number.
#pragma once
#include <QString>
#include <exception>

namespace ravo {

bool CausaPerUtente(const std::exception& e);
QString TestoErrore(const std::exception& e, const QString& separatore = QStringLiteral("\r\n"));

} // namespace ravo
