// The pop-up commands of the registry windows' small buttons report any error the
// same way: a beep, the pointer back, and "Errore non gestito." titled by command.
#pragma once
#include <QString>
#include <functional>

namespace ravo::client {

void EseguiComandoPulsante(const QString& titolo, const std::function<void()>& comando);

} // namespace ravo::client
