// The outcome of a communication file's generation told to the user by the
// windows that write one: the writers (server/telematics) give the outcome and
// the report, the window says it and opens the report in the program's viewer.
#pragma once
#include <QString>

namespace ravo::client {

// The reason no file was kept, or the warning that anomalies were found (the
// communication named as the text wants it); the report opened when it holds
// anomalies.
void AvvisaEsitoGenerazione(bool ok, const QString& errore, qint32 anomalie, const QString& comunicazione,
                            const QString& caption, const QString& report);

} // namespace ravo::client
